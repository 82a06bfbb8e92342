#pragma once

#include <string_view>

namespace engine {

// Process-wide facts and actions of the app. Main thread only.
class Application {
 public:
  // Opens an http:// or https:// address in the system browser (only logged when
  // headless). Any other address is refused with a warning. True when accepted.
  static bool OpenURL(std::string_view url);
  static bool IsWebAddress(std::string_view url);

  // Headless runs never start a browser.
  static void SetHeadless(bool headless);
  static bool IsHeadless();

  // Whether the device counts as online; true unless a test or the headless driver says otherwise.
  static bool InternetReachable();
  static void SetInternetReachable(bool reachable);
};

}  // namespace engine
