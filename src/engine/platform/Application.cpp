/*
 * Hands web addresses to the system browser and keeps the process-wide headless and reachability
 * flags. The flags sit in one static state without a lock, which is why callers stay on one
 * thread.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/WebAddress.h"

namespace engine {

namespace {

struct ApplicationState {
  bool headless = false;
  // A plain flag changed through SetInternetReachable; no network is probed here.
  bool internetReachable = true;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

}  // namespace

bool Application::IsWebAddress(std::string_view url) { return WebAddress::IsWebAddress(url); }

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("refused to open \"{}\": only http:// and https:// addresses are opened", url);
    return false;
  }
  // Tested after the address check, so a headless run refuses the same addresses as a windowed
  // one.
  if (State().headless) {
    Log::Info("open URL (headless, not opened): {}", url);
    return true;
  }
  // SDL takes a null-terminated string, which a string_view does not guarantee.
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
