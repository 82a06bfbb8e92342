#pragma once
#include <functional>
#include <string>
#include <utility>

// The text of an input control that the scene wires in. Until it is wired (or in headless
// runs without a form), the link keeps the text itself.
class TextInputLink {
public:
    void Bind(std::function<std::string()> read, std::function<void(const std::string&)> write) {
        read_ = std::move(read);
        write_ = std::move(write);
        if (write_) write_(text_);
    }

    std::string text() const { return read_ ? read_() : text_; }

    void SetText(const std::string& value) {
        text_ = value;
        if (write_) write_(value);
    }

private:
    std::string text_;
    std::function<std::string()> read_;
    std::function<void(const std::string&)> write_;
};
