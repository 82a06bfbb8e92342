#pragma once

#include <string>
#include <string_view>

namespace server {

// Values from clients go into the log only through here: a decoded path with "%0A" or an
// escape sequence would otherwise forge a log line or drive the terminal.
class LogText {
public:
    // The text with every control character, DEL and backslash written as an escape
    // (\n, \r, \t, \\, \xNN, and \u00NN for the C1 controls); other bytes, UTF-8
    // included, stay as they are.
    static std::string Printable(std::string_view text);
};

}  // namespace server
