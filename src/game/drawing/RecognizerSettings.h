#pragma once
#include <string>
#include <string_view>

// Which recognizer the run uses and where the online one is. On the desktop the on-device
// classifier is the default, so that drawing is recognized with no network at all; the game's
// command line (`--recognizer web --recognizer-url URL`) selects the web service.
class RecognizerSettings {
public:
    static constexpr std::string_view kDefaultUrl = "http://127.0.0.1:8080";
    static constexpr std::string_view kRequestPath =
        "/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8";

    static bool UseOfflineModel();
    static void SetUseOfflineModel(bool offline);
    // The service's scheme, host and port, without a trailing slash.
    static const std::string& Url();
    static void SetUrl(std::string_view url);
    // The address a drawing is posted to.
    static std::string RequestUrl();

    // "offline" or "web", and the service's address (empty keeps the current one); false leaves
    // the settings unchanged for an unknown choice.
    static bool Configure(std::string_view recognizer, std::string_view url);
};
