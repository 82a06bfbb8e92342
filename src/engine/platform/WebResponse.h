#pragma once

#include <string>

namespace engine {

struct WebResponse {
  // The HTTP status; 0 when no answer came (refused, unreachable, timed out, cancelled TLS).
  long statusCode = 0;
  std::string body;
  // Why no answer came; empty whenever the server answered, whatever the status.
  std::string error;
  // The caller's time-out ran out before the answer was complete.
  bool timedOut = false;
  // The answer grew beyond the request's size limit and was dropped.
  bool tooLarge = false;

  bool Answered() const { return statusCode != 0; }
};

}  // namespace engine
