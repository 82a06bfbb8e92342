#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Text from outside (a pushed message, a server's reason, a client's request) goes into a log
// only through here, so that it can neither forge log lines nor drive a terminal, nor flood the
// log. Header only: the services, which do not link the engine, use it as well.
class LogText {
 public:
  // At most `maxBytes` of the text (cut at a character boundary, with a note of how much was
  // left out), with every control character, DEL and backslash written as an escape (\n, \r,
  // \t, \\, \xNN, and \u00NN for the C1 controls); other bytes, UTF-8 included, stay.
  static std::string Printable(std::string_view text, std::size_t maxBytes);
};

namespace log_text_detail {

inline bool IsContinuationByte(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The longest prefix of at most maxBytes that does not end inside a UTF-8 sequence.
inline std::string_view Head(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

inline void Escape(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    // C1 controls (U+0080..U+009F, in UTF-8 C2 80..C2 9F) drive terminals as well.
    if (byte == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += escaped;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
}

}  // namespace log_text_detail

inline std::string LogText::Printable(std::string_view text, std::size_t maxBytes) {
  const std::string_view head = log_text_detail::Head(text, maxBytes);
  std::string out;
  out.reserve(head.size() + 32);
  log_text_detail::Escape(head, out);
  if (head.size() < text.size()) out += "... (" + std::to_string(text.size() - head.size()) + " more bytes)";
  return out;
}

}  // namespace engine
