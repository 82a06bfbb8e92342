/*
 * Keeps a list of running plays whose positions move only when Advance is called. Play adds an
 * entry, Stop and the end of a clip remove it, and an id that is no longer listed counts as
 * stopped at position 0. A single play's pause flag is separate from the device-wide one, and
 * either of them holds the clock.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlaybackId HeadlessAudioDevice::Play(const PlayRequest& request) {
    if (!request.clip) return 0;
    double length = request.clip->lengthSeconds();
    double start = std::max(request.startSeconds, 0.0);
    // A looping start wraps: 5 s into a 2 s clip starts at 1 s. Without a loop it is refused
    // below.
    if (request.loop && length > 0) start = std::fmod(start, length);
    if (start >= length) return 0;
    if (request.bus == AudioBus::Music) {
        // Music has one slot: a new track replaces the old one, as on the mixer's single music
        // channel.
        std::erase_if(playbacks_, [](const Playback& p) { return p.bus == AudioBus::Music; });
    }
    Playback playback{nextId_++,    request.clip, std::clamp(request.volume, 0.0f, 1.0f),
                      request.loop, request.bus,  start,
                      false};
    playbacks_.push_back(playback);
    return playback.id;
}

void HeadlessAudioDevice::Stop(PlaybackId id) {
    std::erase_if(playbacks_, [id](const Playback& p) { return p.id == id; });
}

void HeadlessAudioDevice::SetVolume(PlaybackId id, float volume) {
    if (Playback* p = Find(id)) p->volume = std::clamp(volume, 0.0f, 1.0f);
}

void HeadlessAudioDevice::Pause(PlaybackId id) {
    if (Playback* p = Find(id)) p->paused = true;
}

void HeadlessAudioDevice::Resume(PlaybackId id) {
    if (Playback* p = Find(id)) p->paused = false;
}

PlaybackState HeadlessAudioDevice::State(PlaybackId id) const {
    const Playback* p = Find(id);
    if (!p) return PlaybackState::Stopped;
    return p->paused || allPaused_ ? PlaybackState::Paused : PlaybackState::Playing;
}

double HeadlessAudioDevice::PlaybackTime(PlaybackId id) const {
    const Playback* p = Find(id);
    return p ? p->position : 0.0;
}

void HeadlessAudioDevice::Advance(double seconds) {
    if (allPaused_ || seconds <= 0) return;
    for (Playback& p : playbacks_) {
        if (p.paused) continue;
        double length = p.clip->lengthSeconds();
        p.position += seconds;
        if (p.position < length) continue;
        if (p.loop && length > 0) {
            // Keeps the overshoot: 1.9 s plus 0.3 s in a 2 s loop lands on 0.2 s.
            p.position = std::fmod(p.position, length);
        } else {
            // Ids start at 1, so 0 can mark an entry; erasing inside the loop would invalidate its
            // iterators.
            p.id = 0;  // ended: removed below
        }
    }
    std::erase_if(playbacks_, [](const Playback& p) { return p.id == 0; });
}

HeadlessAudioDevice::Playback* HeadlessAudioDevice::Find(PlaybackId id) {
    auto it =
        std::find_if(playbacks_.begin(), playbacks_.end(), [id](const Playback& p) { return p.id == id; });
    return it == playbacks_.end() ? nullptr : &*it;
}

const HeadlessAudioDevice::Playback* HeadlessAudioDevice::Find(PlaybackId id) const {
    return const_cast<HeadlessAudioDevice*>(this)->Find(id);
}

}  // namespace engine
