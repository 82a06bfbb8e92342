#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebMethod { Get, Post };

// Request headers in the order they are sent ("Content-Type", "application/json").
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  WebMethod method = WebMethod::Get;
  std::string url;
  WebHeaders headers;
  std::string body;  // sent as is with a POST
  // The whole request must finish within this time; zero waits as long as it takes.
  std::chrono::milliseconds timeout{0};
};

}  // namespace engine
