/*
 * Turns an FFmpeg error code into readable text through a zero-filled local buffer.
 */
#include "engine/video/FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace engine {

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace engine
