#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct ApplicationState {
  bool headless = false;
  bool internetReachable = true;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return lower == std::tolower(static_cast<unsigned char>(c));
         });
}

bool HasControlOrSpace(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool Application::IsWebAddress(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithIgnoringCase(url, scheme)) return url.size() > scheme.size() && !HasControlOrSpace(url);
  }
  return false;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("refused to open \"{}\": only http:// and https:// addresses are opened", url);
    return false;
  }
  if (State().headless) {
    Log::Info("open URL (headless, not opened): {}", url);
    return true;
  }
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning("cannot open {}: {}", address, SDL_GetError());
    return false;
  }
  Log::Info("opened URL: {}", address);
  return true;
}

void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::IsHeadless() { return State().headless; }
bool Application::InternetReachable() { return State().internetReachable; }
void Application::SetInternetReachable(bool reachable) { State().internetReachable = reachable; }

}  // namespace engine
