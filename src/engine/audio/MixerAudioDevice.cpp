/*
 * Plays clips through SDL_mixer, with one channel for music and a growing group for effects. Play
 * converts the clip to the output format once, picks a channel, points its chunk at the bytes and
 * records when it started. Other calls find the channel again by playback id. The play position is
 * worked out from the performance counter minus the time spent frozen, so pausing and resuming
 * must go through Freeze, and reusing a channel through Forget.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int kEffectGroup = 1;
constexpr int kChunkFrames = 1024;  // about 23 ms at 44.1 kHz: quick enough for button clicks

// Maps 0..1 onto SDL_mixer's 0..128, so 0.5 becomes 64.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        *error = std::string("SDL_mixer: ") + Mix_GetError();
        // Balances the init above; no device object exists whose destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The opened format can differ from the one requested, and clips have to be converted to the
    // real one.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, Uint16 format, int channels)
    : frequency_(frequency),
      format_(format),
      outputChannels_(channels),
      bytesPerFrame_(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels),
      ticksPerSecond_(SDL_GetPerformanceFrequency()) {
    Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(kMusicChannel + 1, kInitialChannels - 1, kEffectGroup);
    // Each Channel lives on the heap so that its chunk keeps its address when the vector grows;
    // SDL_mixer holds a pointer to it while playing.
    for (int i = 0; i < kInitialChannels; ++i) channels_.push_back(std::make_unique<Channel>());
}

MixerAudioDevice::~MixerAudioDevice() {
    // Playback is halted before the members holding the sound bytes are freed, which happens after
    // this body.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudioDevice::name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("mixer (") + (driver ? driver : "unknown") + ")";
}

const MixerAudioDevice::ConvertedClip& MixerAudioDevice::Convert(
    const std::shared_ptr<const AudioClip>& clip) {
    auto found = converted_.find(clip.get());
    if (found != converted_.end()) return found->second;
    // The entry holds the clip itself, so its address, used as the key, cannot be reused by
    // another clip while cached.
    ConvertedClip converted{clip, {}};
    const std::vector<std::int16_t>& samples = clip->pcm16();
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
                      static_cast<Uint8>(outputChannels_), frequency_);
    cvt.len = static_cast<int>(samples.size() * sizeof(std::int16_t));
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
    // len_mult.
    converted.bytes.resize(static_cast<size_t>(cvt.len) * std::max(cvt.len_mult, 1));
    std::memcpy(converted.bytes.data(), samples.data(), static_cast<size_t>(cvt.len));
    if (cvt.needed) {
        cvt.buf = converted.bytes.data();
        SDL_ConvertAudio(&cvt);
        converted.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // Whole frames only: a torn frame at the end would swap the stereo sides on a loop.
    converted.bytes.resize(converted.bytes.size() / bytesPerFrame_ * bytesPerFrame_);
    return converted_.emplace(clip.get(), std::move(converted)).first->second;
}

int MixerAudioDevice::FreeEffectChannel() {
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel >= 0) return channel;
    // No effect channel is free, so the channel count doubles: from 8 to 16, indexes 8 to 15 would
    // join the group and get Channel records.
    int before = channelCount();
    int after = Mix_AllocateChannels(before * 2);
    Mix_GroupChannels(before, after - 1, kEffectGroup);
    for (int i = before; i < after; ++i) channels_.push_back(std::make_unique<Channel>());
    return Mix_GroupAvailable(kEffectGroup);
}

PlaybackId MixerAudioDevice::Play(const PlayRequest& request) {
    if (!request.clip) return 0;
    double length = request.clip->lengthSeconds();
    double start = std::max(request.startSeconds, 0.0);
    if (request.loop && length > 0) start = std::fmod(start, length);
    if (start >= length) return 0;

    const ConvertedClip& converted = Convert(request.clip);
    int index = request.bus == AudioBus::Music ? kMusicChannel : FreeEffectChannel();
    if (index < 0) return 0;
    // The mixer may still be reading this channel's rotated buffer, so it is halted before Forget
    // clears it.
    Mix_HaltChannel(index);
    Channel& channel = *channels_[index];
    Forget(channel);

    // Rounded to whole frames before scaling to bytes: 0.5 s at 44100 Hz with 4 bytes a frame is
    // 22050 * 4 = 88200.
    size_t offset = std::min(static_cast<size_t>(std::llround(start * frequency_)) * bytesPerFrame_,
                             converted.bytes.size());
    Uint8* data = const_cast<Uint8*>(converted.bytes.data());
    size_t size = converted.bytes.size();
    if (offset > 0 && request.loop) {
        // Looping from the middle: play a rotated copy, which loops around the same seam.
        channel.rotated.assign(converted.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                               converted.bytes.end());
        channel.rotated.insert(channel.rotated.end(), converted.bytes.begin(),
                               converted.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        data = channel.rotated.data();
    } else {
        data += offset;
        size -= offset;
    }
    if (size == 0) return 0;
    // The leading 0 marks the bytes as not owned by the chunk: they belong to the converted clip
    // or to the rotated copy.
    channel.chunk = Mix_Chunk{0, data, static_cast<Uint32>(size), MIX_MAX_VOLUME};
    channel.id = nextId_++;
    channel.lengthSeconds = length;
    channel.startSeconds = start;
    channel.loop = request.loop;
    channel.startedAt = SDL_GetPerformanceCounter();

    Mix_Volume(index, ToMixerVolume(request.volume));
    if (Mix_PlayChannel(index, &channel.chunk, request.loop ? -1 : 0) < 0) {
        Forget(channel);
        return 0;
    }
    // A sound started while everything is paused must wait too, with its clock frozen from the
    // start.
    if (allPaused_) {
        Mix_Pause(index);
        Freeze(channel, true);
    }
    return channel.id;
}

int MixerAudioDevice::ChannelOf(PlaybackId id) const {
    if (id == 0) return -1;
    for (int i = 0; i < channelCount(); ++i) {
        // Mix_Playing stays true for a paused channel and turns false at the end, so an ended play
        // is not found even before Advance clears its id.
        if (channels_[i]->id == id && Mix_Playing(i)) return i;
    }
    return -1;
}

void MixerAudioDevice::Forget(Channel& channel) {
    channel.id = 0;
    channel.rotated.clear();
    channel.paused = false;
    channel.frozen = false;
    channel.pausedTicks = 0;
}

void MixerAudioDevice::Freeze(Channel& channel, bool frozen) {
    // A repeated freeze must not move frozenAt, or the time already held would be lost from
    // pausedTicks.
    if (frozen == channel.frozen) return;
    Uint64 now = SDL_GetPerformanceCounter();
    if (frozen) {
        channel.frozenAt = now;
    } else {
        channel.pausedTicks += now - channel.frozenAt;
    }
    channel.frozen = frozen;
}

void MixerAudioDevice::Stop(PlaybackId id) {
    int index = ChannelOf(id);
    if (index < 0) return;
    Mix_HaltChannel(index);
    Forget(*channels_[index]);
}

void MixerAudioDevice::StopAll() {
    Mix_HaltChannel(-1);
    for (auto& channel : channels_) Forget(*channel);
}

void MixerAudioDevice::SetVolume(PlaybackId id, float volume) {
    int index = ChannelOf(id);
    if (index >= 0) Mix_Volume(index, ToMixerVolume(volume));
}

void MixerAudioDevice::Pause(PlaybackId id) {
    int index = ChannelOf(id);
    if (index < 0) return;
    Mix_Pause(index);
    channels_[index]->paused = true;
    Freeze(*channels_[index], true);
}

void MixerAudioDevice::Resume(PlaybackId id) {
    int index = ChannelOf(id);
    if (index < 0) return;
    Channel& channel = *channels_[index];
    channel.paused = false;
    // Only the play's own pause is lifted; ResumeAll restarts the channel later.
    if (allPaused_) return;
    Mix_Resume(index);
    Freeze(channel, false);
}

void MixerAudioDevice::PauseAll() {
    if (allPaused_) return;
    allPaused_ = true;
    Mix_Pause(-1);
    for (auto& channel : channels_) Freeze(*channel, true);
}

void MixerAudioDevice::ResumeAll() {
    if (!allPaused_) return;
    allPaused_ = false;
    for (int i = 0; i < channelCount(); ++i) {
        Channel& channel = *channels_[i];
        // Sounds paused one by one stay paused.
        if (channel.paused) continue;
        Mix_Resume(i);
        Freeze(channel, false);
    }
}

PlaybackState MixerAudioDevice::State(PlaybackId id) const {
    int index = ChannelOf(id);
    if (index < 0) return PlaybackState::Stopped;
    return channels_[index]->paused || allPaused_ ? PlaybackState::Paused : PlaybackState::Playing;
}

double MixerAudioDevice::PlaybackTime(PlaybackId id) const {
    int index = ChannelOf(id);
    if (index < 0) return 0;
    const Channel& channel = *channels_[index];
    // pausedTicks covers finished holds only, so a current one is left out by stopping at
    // frozenAt. For a play begun 5 s ago at position 1 s and held for 2 s, the position is 1 + 5 -
    // 2 = 4 s.
    Uint64 end = channel.frozen ? channel.frozenAt : SDL_GetPerformanceCounter();
    double played = static_cast<double>(end - channel.startedAt - channel.pausedTicks) /
                    static_cast<double>(ticksPerSecond_);
    double position = channel.startSeconds + played;
    if (channel.loop && channel.lengthSeconds > 0) return std::fmod(position, channel.lengthSeconds);
    return std::min(position, channel.lengthSeconds);
}

void MixerAudioDevice::Advance(double) {
    for (int i = 0; i < channelCount(); ++i) {
        // Channels that ran out are released here; positions need no step, as they follow the
        // performance counter.
        if (channels_[i]->id != 0 && !Mix_Playing(i)) Forget(*channels_[i]);
    }
}

}  // namespace engine
