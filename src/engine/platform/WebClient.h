#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/WebRequest.h"
#include "engine/platform/WebResponse.h"

namespace engine {

using WebRequestId = std::uint64_t;

// Web requests that never block a frame: requests are started at once and advanced
// by Poll, which the engine calls once per frame on the main thread; every
// completion callback runs inside Poll, even for a request that could not start.
// TLS peers are always verified. Only http:// and https:// are spoken, and an
// https request never follows a redirect to plain http. Every request ends within
// its time limit, counted on the client's clock, and its answer within its size
// limit (decompressed bytes count).
class WebClient {
 public:
  using Completion = std::function<void(WebResponse)>;
  // Milliseconds on some steady clock; only differences are used.
  using Clock = std::function<std::chrono::milliseconds()>;

  WebClient();
  // Pending requests are dropped without their callbacks.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The client the engine polls every frame; the game's services send through it.
  static WebClient& Shared();

  WebRequestId Send(WebRequest request, Completion done);
  WebRequestId Get(std::string url, WebHeaders headers, Completion done);
  WebRequestId Post(std::string url, std::string body, WebHeaders headers, Completion done);

  // Stops a pending request; its callback never runs. False when it is not pending.
  bool Cancel(WebRequestId id);

  // The clock that time limits are counted on: real time unless set (the engine
  // sets the game's clock when it runs on a virtual one). Empty restores real time.
  void SetClock(Clock now);

  void Poll();
  // Sleeps until a pending request has something to do or the time is up; for
  // drivers without a frame loop (the headless driver, tests), never for a frame.
  void WaitForActivity(std::chrono::milliseconds atMost);
  // Polls until every request sent since the last call has finished, or the
  // real time given is spent; each request is waited for only once, so a server
  // that never answers costs that time once, not on every later call.
  void FinishNewRequests(std::chrono::milliseconds atMost);
  // Polls until no request is pending, or the real time given is spent, however
  // often each was waited for; for a driver that stops its clock until the answers
  // are in.
  void FinishPendingRequests(std::chrono::milliseconds atMost);

  std::size_t PendingCount() const;

 private:
  struct Transfers;
  void PollWhile(const std::function<bool()>& waiting, std::chrono::milliseconds atMost);
  std::unique_ptr<Transfers> transfers_;
};

}  // namespace engine
