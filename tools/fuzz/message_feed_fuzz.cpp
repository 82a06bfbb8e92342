// Feeds arbitrary bytes to the game's reading of a poll of its message topic, and every text of
// a parsed message to the log's escaping. Messages must come in rising order from the poll's
// position, within the caps, and what reaches the log must hold no control character and stay
// within its length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/LogText.h"
#include "game/services/MessageFeedAnswer.h"

namespace {

constexpr std::size_t kLimit = 200;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void RequirePrintable(const std::string& text) {
    const std::string shown = engine::LogText::Printable(text, kLimit);
    for (unsigned char c : shown) Require(c >= 0x20 && c != 0x7f);
    // Every byte kept may grow to an escape of six, and the note of what was left out is short.
    Require(shown.size() <= kLimit * 6 + 40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::int64_t after = data[0];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto answer = MessageFeedAnswer::Parse(body, after);
    RequirePrintable(body);
    if (!answer) return 0;
    Require(answer->messages.size() <= MessageFeedAnswer::kMaxMessages);
    std::int64_t previous = after - 1;
    for (const PushMessage& message : answer->messages) {
        Require(message.seq > previous);
        previous = message.seq;
        Require(message.data.size() <= MessageFeedAnswer::kMaxDataEntries);
        RequirePrintable(message.title.value_or(""));
        RequirePrintable(message.body.value_or(""));
        RequirePrintable(message.from);
        RequirePrintable(message.link);
        for (const auto& [key, value] : message.data) {
            RequirePrintable(key);
            RequirePrintable(value);
        }
    }
    return 0;
}
