/*
 * Opens a media file, picks its best video stream and hands out the decoded pictures one by one
 * with their times. Open builds a complete Streams object and installs it only when each step has
 * worked, so the other methods need a single null check. Next takes frames from the decoder and
 * feeds it packets whenever it runs dry; Rewind seeks back and resets the decoder so that Next can
 * go on from the start. A normal end returns false without setting error_, which is how callers
 * tell it from a failure.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

struct VideoDecoder::Streams {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Seconds per timestamp unit of the chosen stream: with 1/90000, a stamp of 45000 is 0.5
    // seconds.
    double timeBase = 0;
    // Set once the end has been signalled to the decoder; Next then reads no more packets until
    // Rewind clears it.
    bool draining = false;

    // Also cleans up after an early return in Open: these FFmpeg calls accept null, so steps that
    // were not reached do no harm.
    ~Streams() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() {
    // Broken files are expected (a download cut short); their reasons come back as errors.
    av_log_set_level(AV_LOG_QUIET);
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return streams_ != nullptr; }
int VideoDecoder::width() const { return streams_ ? streams_->codec->width : 0; }
int VideoDecoder::height() const { return streams_ ? streams_->codec->height : 0; }

void VideoDecoder::Close() { streams_.reset(); }

std::string VideoDecoder::Open(const std::filesystem::path& file) {
    Close();
    auto s = std::make_unique<Streams>();
    const std::string path = file.string();
    if (int code = avformat_open_input(&s->format, path.c_str(), nullptr, nullptr); code < 0)
        return error_ = "cannot open " + path + ": " + FfmpegErrorText(code);
    if (int code = avformat_find_stream_info(s->format, nullptr); code < 0)
        return error_ = "no stream information in " + path + ": " + FfmpegErrorText(code);
    const AVCodec* codec = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s->stream < 0 || !codec) return error_ = "no video stream in " + path;
    const AVStream* stream = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(codec);
    if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0)
        return error_ = "cannot set up the decoder for " + path;
    // With one thread, decoding happens inside the caller's own call, without the extra delay in
    // pictures that frame threading brings.
    s->codec->thread_count = 1;
    if (int code = avcodec_open2(s->codec, codec, nullptr); code < 0)
        return error_ = "cannot open the decoder for " + path + ": " + FfmpegErrorText(code);
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > kMaxSide || s->codec->height > kMaxSide)
        return error_ = "unplayable picture size in " + path;
    s->timeBase = av_q2d(stream->time_base);
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) return error_ = "out of memory";
    // Any earlier return drops the half-built object, and since Close ran first the decoder then
    // counts as closed.
    streams_ = std::move(s);
    error_.clear();
    return {};
}

bool VideoDecoder::Rewind() {
    if (!streams_) return false;
    Streams& s = *streams_;
    // The backward flag lands on a key frame at or before timestamp 0, so decoding does not start
    // in the middle of a group of pictures.
    if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        error_ = "cannot go back to the start";
        return false;
    }
    // Without the flush, a decoder that has been drained would keep answering end of file and take
    // no new packets.
    avcodec_flush_buffers(s.codec);
    s.draining = false;
    return true;
}

bool VideoDecoder::Next(PixelImage& picture, double& seconds) {
    if (!streams_) return false;
    Streams& s = *streams_;
    for (;;) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) break;
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            error_ = "broken picture: " + FfmpegErrorText(received);
            return false;
        }
        if (s.draining) return false;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            // The end of the file: the pictures the decoder still holds come out first.
            s.draining = true;
            // A null packet tells the decoder that no more data follows, so it releases its
            // delayed pictures and then reports AVERROR_EOF.
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, count as sent and are simply dropped.
        const int sent = s.packet->stream_index == s.stream ? avcodec_send_packet(s.codec, s.packet) : 0;
        av_packet_unref(s.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            error_ = "broken stream: " + FfmpegErrorText(sent);
            return false;
        }
    }
    const AVFrame& frame = *s.frame;
    if (frame.width != s.codec->width || frame.height != s.codec->height) {
        av_frame_unref(s.frame);
        error_ = "the picture size changed inside the stream";
        return false;
    }
    // The scaler is reused while size and pixel format stay the same, and replaced when either
    // changes.
    s.scaler = sws_getCachedContext(s.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                    frame.width, frame.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) {
        av_frame_unref(s.frame);
        error_ = "cannot convert the pictures";
        return false;
    }
    // A caller that passes the same picture again keeps its buffer; it is allocated anew only when
    // the size differs.
    if (picture.width != frame.width || picture.height != frame.height) picture = PixelImage(frame.width, frame.height);
    // BGRA bytes are the little-endian layout of the 32-bit ARGB values PixelImage holds.
    uint8_t* rows[1] = {reinterpret_cast<uint8_t*>(picture.argb.data())};
    // Rows are packed without padding at 4 bytes a pixel, so a 540 pixel wide picture has a stride
    // of 2160 bytes.
    const int strides[1] = {frame.width * 4};
    sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, rows, strides);
    const int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    // A frame with no timestamp at all is reported at 0 seconds.
    seconds = stamp != AV_NOPTS_VALUE ? double(stamp) * s.timeBase : 0;
    av_frame_unref(s.frame);
    return true;
}

}  // namespace engine
