#pragma once
#include <functional>
#include <string>

namespace engine {

// The system clipboard, for pasting into text fields. The window installs the platform's;
// without one (headless runs, tests) the clipboard is the process's own.
class Clipboard {
public:
    struct Backend {
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };
    static void Install(Backend backend);
    static void Uninstall();
    static std::string GetText();
    static void SetText(const std::string& text);
};

}  // namespace engine
