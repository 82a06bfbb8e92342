#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server_test_support.h"

namespace server::testing {

// Debian's headless Chromium driven through ChromeDriver's WebDriver protocol on a free
// loopback port: a fresh profile, no background networking, closed with the object.
class BrowserSession {
public:
    BrowserSession();
    ~BrowserSession();
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    // Empty when the session is open, else why not (no browser installed, driver failed).
    const std::string& Problem() const { return problem_; }
    static bool BrowserInstalled();

    bool Open(const std::string& url);
    // The WebDriver reference of the first element matching the CSS selector.
    std::optional<nlohmann::json> Find(const std::string& selector);
    // Runs pointer actions (the WebDriver "actions" list of one mouse).
    bool Pointer(const nlohmann::json& actions);
    nlohmann::json Run(const std::string& script);
    // The page as PNG bytes.
    std::string Screenshot();

private:
    nlohmann::json Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

    pid_t driver_ = -1;
    int port_ = -1;
    std::string session_;
    std::string problem_;
    TempFolder profile_;
};

}  // namespace server::testing
