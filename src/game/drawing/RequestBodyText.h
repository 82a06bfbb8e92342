#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "game/drawing/Datas.h"

// The request body as text, kept up to date as the ink grows: strokes that are finished are
// written once, and each new sample appends only its own three numbers, so the body after a
// move costs a copy of the text rather than a fresh JSON document. The text is exactly
// `datas.GetData().dump()`.
class RequestBodyText {
public:
    // The body for datas with its ink as it is now.
    const std::string& Rebuild(const Datas& datas);

private:
    bool SameFrame(const Datas& datas) const;
    void Restart(const Datas& datas);
    void CloseLastStroke();
    void AppendSamples(const InkStroke& stroke);
    void Assemble();

    // What the cached text was written for.
    std::shared_ptr<const Ink> ink_;
    std::int32_t inputType_ = 0;
    std::string language_;
    Writing_guide guide_;
    std::string head_, tail_;                // the body around the ink's strokes
    std::string closedStrokes_;              // every stroke but the last, comma-separated
    std::array<std::string, 3> lastStroke_;  // the last stroke's three lists, without brackets
    std::size_t strokes_ = 0;                // strokes taken from the ink
    std::size_t samples_ = 0;                // samples taken from the last stroke
    bool general_ = true;                    // a record of another shape: dumped whole each time
    std::string text_;
};
