/*
 * Encodes a run of equally sized pictures into an MP4 through FFmpeg. Open builds the muxer,
 * encoder, frame and scaler and writes the file header; Add converts a picture to YUV 4:2:0,
 * stamps it and sends it to the encoder; Finish ends the run. Add and Finish both hand over to
 * Drain, which moves finished packets into the file. The calls must come in that order, and the
 * FFmpeg objects live in one Streams that exists only between a successful Open and a successful
 * Finish.
 */
#include "ClipEncoder.h"

#include "engine/video/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

// Owns the FFmpeg objects, so an early return at any stage of Open frees what was made so far. The
// stream belongs to format and goes with it.
struct ClipEncoder::Streams {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int64_t next = 0;
    bool fileOpen = false;

    ~Streams() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The file is closed before its format context is freed, because pb is reached through it.
        // No trailer is written here, so a clip dropped before Finish lacks its index.
        if (format && fileOpen) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Defined here because unique_ptr needs the complete Streams type to destroy it, and the header
// only declares it.
ClipEncoder::ClipEncoder() = default;
ClipEncoder::~ClipEncoder() = default;

std::string ClipEncoder::Open(const std::filesystem::path& file, int width, int height, int framesPerSecond) {
    auto s = std::make_unique<Streams>();
    const std::string path = file.string();
    if (avformat_alloc_output_context2(&s->format, nullptr, "mp4", path.c_str()) < 0) return "no MP4 muxer";
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return "no H.264 or MPEG-4 encoder";
    codecName_ = codec->name;
    s->stream = avformat_new_stream(s->format, nullptr);
    s->codec = avcodec_alloc_context3(codec);
    if (!s->stream || !s->codec) return "out of memory";
    s->codec->width = width;
    s->codec->height = height;
    s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s->codec->time_base = AVRational{1, framesPerSecond};
    s->codec->framerate = AVRational{framesPerSecond, 1};
    // At most two seconds between key frames: 30 frames at 15 a second.
    s->codec->gop_size = framesPerSecond * 2;
    // MP4 keeps the codec's setup data in the file header, not in the key frames; the encoder must
    // know this before it is opened.
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER) s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (codecName_ == "libx264") {
        av_dict_set(&options, "preset", "slow", 0);
        av_dict_set(&options, "crf", "30", 0);
        // One thread and no look-ahead across runs: the same pictures give the same file.
        av_dict_set(&options, "threads", "1", 0);
    } else {
        s->codec->bit_rate = 250000;
        s->codec->thread_count = 1;
    }
    const int opened = avcodec_open2(s->codec, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return "cannot open the " + codecName_ + " encoder: " + engine::FfmpegErrorText(opened);
    // Only after avcodec_open2, since opening the encoder fills in the setup data copied here.
    if (avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0) return "cannot describe the stream";
    s->stream->time_base = s->codec->time_base;
    if (int code = avio_open(&s->format->pb, path.c_str(), AVIO_FLAG_WRITE); code < 0)
        return "cannot write " + path + ": " + engine::FfmpegErrorText(code);
    s->fileOpen = true;
    AVDictionary* muxing = nullptr;
    // The index at the front, so a player starts at once.
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int header = avformat_write_header(s->format, &muxing);
    av_dict_free(&muxing);
    if (header < 0) return "cannot start " + path + ": " + engine::FfmpegErrorText(header);
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->frame || !s->packet) return "out of memory";
    s->frame->format = AV_PIX_FMT_YUV420P;
    s->frame->width = width;
    s->frame->height = height;
    if (av_frame_get_buffer(s->frame, 0) < 0) return "out of memory";
    s->scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                               nullptr, nullptr);
    if (!s->scaler) return "cannot convert the pictures";
    // Handed over last: after a failed first Open, Add and Finish answer "not open".
    streams_ = std::move(s);
    return {};
}

std::string ClipEncoder::Add(const engine::PixelImage& picture) {
    if (!streams_) return "not open";
    Streams& s = *streams_;
    if (picture.width != s.codec->width || picture.height != s.codec->height) return "a picture of another size";
    // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
    // that case, so a waiting picture is not overwritten.
    if (av_frame_make_writable(s.frame) < 0) return "out of memory";
    const uint8_t* rows[1] = {reinterpret_cast<const uint8_t*>(picture.argb.data())};
    const int strides[1] = {picture.width * 4};
    sws_scale(s.scaler, rows, strides, 0, picture.height, s.frame->data, s.frame->linesize);
    // Counted in the codec's time base: at 15 frames a second, pts 30 is shown at 2 seconds.
    s.frame->pts = s.next++;
    if (int code = avcodec_send_frame(s.codec, s.frame); code < 0) return "cannot encode: " + engine::FfmpegErrorText(code);
    return Drain(false);
}

std::string ClipEncoder::Drain(bool flushing) {
    Streams& s = *streams_;
    for (;;) {
        const int received = avcodec_receive_packet(s.codec, s.packet);
        // The encoder wants more pictures before it gives another packet, which is normal between
        // two Adds.
        if (received == AVERROR(EAGAIN) && !flushing) return {};
        if (received == AVERROR_EOF || received == AVERROR(EAGAIN)) return {};
        if (received < 0) return "cannot encode: " + engine::FfmpegErrorText(received);
        // Writing the header may change the stream's time base. If the muxer chose 1/15360 for 15
        // frames a second, pts 3 becomes 3072.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (int code = av_interleaved_write_frame(s.format, s.packet); code < 0) return "cannot write: " + engine::FfmpegErrorText(code);
    }
}

std::string ClipEncoder::Finish() {
    if (!streams_) return "not open";
    // A null frame tells the encoder that no more pictures come, so Drain gets the delayed packets
    // up to AVERROR_EOF. They must be written before the trailer.
    avcodec_send_frame(streams_->codec, nullptr);
    if (std::string error = Drain(true); !error.empty()) return error;
    if (int code = av_write_trailer(streams_->format); code < 0) return "cannot finish: " + engine::FfmpegErrorText(code);
    streams_.reset();
    return {};
}
