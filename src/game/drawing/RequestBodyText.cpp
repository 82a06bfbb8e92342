/*
 * Caches the request body in pieces: a head and tail around the strokes, the finished strokes, and
 * the three number lists of the last one. Rebuild starts over when the request's frame changes,
 * otherwise appends what the ink gained and joins the pieces. A record without exactly one request
 * with ink is dumped whole instead.
 */
#include "game/drawing/RequestBodyText.h"

#include <charconv>

namespace {

constexpr std::string_view kEmptyInk = "\"ink\":[]";

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

const std::string& RequestBodyText::Rebuild(const Datas& datas) {
    if (!SameFrame(datas)) Restart(datas);
    if (general_) {
        text_ = datas.GetData().dump();
        return text_;
    }
    const Ink& ink = *ink_;
    // Only counts are compared. Samples already taken are not read again, so the ink has to grow
    // by appending for the cached text to stay true.
    if (ink.size() < strokes_ || (strokes_ > 0 && ink[strokes_ - 1][InkX].size() < samples_)) {
        Restart(datas);  // the ink was changed other than by growing
    }
    // The last stroke may have grown since the previous call, so it is brought up to date before
    // any new stroke closes it.
    if (strokes_ > 0) AppendSamples(ink[strokes_ - 1]);
    while (strokes_ < ink.size()) {
        CloseLastStroke();
        ++strokes_;
        samples_ = 0;
        AppendSamples(ink[strokes_ - 1]);
    }
    Assemble();
    return text_;
}

bool RequestBodyText::SameFrame(const Datas& datas) const {
    // For a record of another shape the cache fits only if it is already in general mode.
    if (datas.requests.size() != 1 || !datas.requests[0].ink) return general_;
    const Request& request = datas.requests[0];
    return !general_ && request.ink == ink_ && datas.input_type == inputType_ &&
           request.language == language_ && request.writing_guide.width == guide_.width &&
           request.writing_guide.height == guide_.height;
}

void RequestBodyText::Restart(const Datas& datas) {
    ink_ = datas.requests.size() == 1 ? datas.requests[0].ink : nullptr;
    general_ = !ink_;
    closedStrokes_.clear();
    for (auto& list : lastStroke_) list.clear();
    strokes_ = samples_ = 0;
    if (general_) return;
    inputType_ = datas.input_type;
    language_ = datas.requests[0].language;
    guide_ = datas.requests[0].writing_guide;
    Datas empty = datas;
    // Dumping a copy with empty ink yields the surrounding text without writing any stroke.
    empty.requests[0].ink = std::make_shared<const Ink>();
    const std::string frame = empty.GetData().dump();
    const std::size_t at = frame.find(kEmptyInk);
    // The split falls between the two brackets: head_ ends with "[" and tail_ starts with "]".
    head_ = frame.substr(0, at + kEmptyInk.size() - 1);
    tail_ = frame.substr(at + kEmptyInk.size() - 1);
}

void RequestBodyText::CloseLastStroke() {
    if (strokes_ == 0) return;
    // The comma goes before every stroke but the first, so closedStrokes_ never ends with one.
    if (strokes_ > 1) closedStrokes_ += ',';
    closedStrokes_ += "[[";
    closedStrokes_ += lastStroke_[InkX];
    closedStrokes_ += "],[";
    closedStrokes_ += lastStroke_[InkY];
    closedStrokes_ += "],[";
    closedStrokes_ += lastStroke_[InkTime];
    closedStrokes_ += "]]";
    for (auto& list : lastStroke_) list.clear();
}

void RequestBodyText::AppendSamples(const InkStroke& stroke) {
    for (std::size_t list = 0; list < 3; ++list) {
        std::string& text = lastStroke_[list];
        for (std::size_t i = samples_; i < stroke[list].size(); ++i) {
            if (i > 0) text += ',';
            AppendNumber(text, stroke[list][i]);
        }
    }
    // One count, taken from the x list, serves all three lists, so they must have equal lengths.
    samples_ = stroke[InkX].size();
}

void RequestBodyText::Assemble() {
    text_.clear();
    text_ += head_;
    text_ += closedStrokes_;
    if (strokes_ > 0) {
        if (strokes_ > 1) text_ += ',';
        text_ += "[[";
        text_ += lastStroke_[InkX];
        text_ += "],[";
        text_ += lastStroke_[InkY];
        text_ += "],[";
        text_ += lastStroke_[InkTime];
        text_ += "]]";
    }
    text_ += tail_;
}
