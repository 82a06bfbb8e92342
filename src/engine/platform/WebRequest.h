#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebMethod { Get, Post };

// Request headers in the order they are sent ("Content-Type", "application/json").
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// Every request is bounded: a server that never answers, trickles or sends without end costs
// a known time and memory. A zero limit means the client's default, never "no limit".
struct WebRequest {
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};
  static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
  static constexpr std::size_t kDefaultMaxResponseBytes = 8 * 1024 * 1024;

  WebMethod method = WebMethod::Get;
  std::string url;
  WebHeaders headers;
  std::string body;  // sent as is with a POST
  // The whole request must finish within this time, counted on the client's clock.
  std::chrono::milliseconds timeout{0};
  // The connection must be made within this time.
  std::chrono::milliseconds connectTimeout{0};
  // The answer's body, after decompression, may not grow beyond this many bytes.
  std::size_t maxResponseBytes = 0;
  // Redirects are followed (never from https to plain http); false hands the 3xx answer back.
  bool followRedirects = true;
  // A PEM file of the authorities to trust instead of the system's (a deployment whose
  // services have an authority of their own); empty trusts the system's.
  std::string trustedAuthorities{};
};

}  // namespace engine
