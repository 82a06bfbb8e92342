#pragma once
#include <string>

namespace engine {

// FFmpeg's own words for one of its error codes.
std::string FfmpegErrorText(int code);

}  // namespace engine
