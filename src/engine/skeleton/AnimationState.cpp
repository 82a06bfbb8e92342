/*
 * Keeps a chain of entries per track and turns elapsed time into poses and listener reports.
 * Update moves each track through AdvanceTrack and PlayUntil, which queue reports instead of
 * calling listeners; DeliverReports calls them once the tracks have moved. An ended entry leaves
 * its animation in pendingResets_, and the next Apply restores those setup values before it poses
 * the current entries.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
// Track grows tracks_ up to the number asked for, so this also bounds the size of that vector.
constexpr int kMaxTracks = 256;
// A track whose queue holds entries of zero length could switch forever within one update.
constexpr int kMaxSwitchesPerUpdate = 64;

// Neither pointer ordering before the other means both share one owner. NewEntry makes animation
// pointers that share ownership with data_, so this tells whether an animation belongs to the set
// without searching it.
bool FromDataSet(const std::shared_ptr<const Animation>& animation, const std::shared_ptr<const SkeletonData>& data) {
    return !animation.owner_before(data) && !data.owner_before(animation);
}

bool ValidTrack(int track) {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Warning("skeleton animation: track {} is outside 0..{}", track, kMaxTracks - 1);
    return false;
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Tracks are cleared first, so unless a delivery is already running, end listeners still see the
// old data set. The pending resets belong to old animations and are dropped.
void AnimationState::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    data_ = std::move(data);
    pendingResets_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view animationName, bool loop) {
    if (!ValidTrack(track)) return nullptr;
    const Animation* animation = data_->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::Warning("skeleton animation: '{}' has no animation '{}'", data_->name, animationName);
        return nullptr;
    }
    // The pointer addresses the animation but owns the whole data set, so the entry stays valid
    // after SetSkeletonData replaces data_.
    return std::make_shared<TrackEntry>(std::shared_ptr<const Animation>(data_, animation), track, loop);
}

// Needs a track number already checked by ValidTrack. The reference is good until tracks_ next
// grows.
std::shared_ptr<TrackEntry>& AnimationState::Track(int track) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    std::shared_ptr<TrackEntry> entry = NewEntry(track, animationName, loop);
    if (!entry) return nullptr;
    std::shared_ptr<TrackEntry>& current = Track(track);
    if (current) EndEntry(current);
    current = entry;
    // From here on current is not used: a listener may start a higher track, which can reallocate
    // tracks_.
    Queue(ReportKind::Start, entry);
    DeliverReports();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                         float delay) {
    std::shared_ptr<TrackEntry> entry = NewEntry(track, animationName, loop);
    if (!entry) return nullptr;
    std::shared_ptr<TrackEntry>& current = Track(track);
    if (!current) {
        // The entry becomes current and reports its start right away, while the delay still counts
        // down. A negative delay counts as 0.
        entry->startDelay_ = std::max(0.f, delay);
        current = entry;
        Queue(ReportKind::Start, entry);
        DeliverReports();
        return entry;
    }
    TrackEntry* last = current.get();
    while (last->next_) last = last->next_.get();
    // Measured in the previous entry's track time. With a completion at 2 and a delay of -0.5, the
    // switch comes at 1.5, before that completion.
    entry->startAfter_ = std::max(0.f, last->NextCompletionTime() + delay);
    last->next_ = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (!ValidTrack(track) || static_cast<size_t>(track) >= tracks_.size()) return;
    // The slot is emptied before any report goes out, so an end listener can put a new entry there
    // without it being wiped afterwards.
    std::shared_ptr<TrackEntry> old = std::exchange(tracks_[static_cast<size_t>(track)], nullptr);
    if (old) EndEntry(old);
    DeliverReports();
}

void AnimationState::ClearTracks() {
    // Delivery waits until the loop is over, because a listener that adds a track could reallocate
    // tracks_ during the iteration.
    for (auto& current : tracks_) {
        std::shared_ptr<TrackEntry> old = std::exchange(current, nullptr);
        if (old) EndEntry(old);
    }
    DeliverReports();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// The ended entry's queue is dropped, and what it moved returns to the setup pose.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
    entry->next_.reset();
    Queue(ReportKind::End, entry);
    // Each animation is listed once, however often it ended since the last Apply.
    auto known = std::find(pendingResets_.begin(), pendingResets_.end(), entry->animation_);
    if (known == pendingResets_.end()) pendingResets_.push_back(entry->animation_);
}

void AnimationState::Update(float deltaSeconds) {
    // Negative time counts as 0, so tracks do not run backwards.
    float stateSeconds = std::max(0.f, deltaSeconds) * timeScale_;
    for (auto& current : tracks_) {
        if (current) AdvanceTrack(current, stateSeconds);
    }
    DeliverReports();
}

// Plays the current entry forward; when it reaches the point where a queued entry
// starts, the rest of the time goes to that entry.
void AnimationState::AdvanceTrack(std::shared_ptr<TrackEntry>& current, float stateSeconds) {
    for (int switches = 0; current && switches < kMaxSwitchesPerUpdate; ++switches) {
        TrackEntry& entry = *current;
        // The delay runs in state seconds, unaffected by the entry's own speed. With 0.3 left and
        // an update of 0.5, the entry plays for 0.2.
        if (entry.startDelay_ > 0) {
            if (stateSeconds < entry.startDelay_) {
                entry.startDelay_ -= stateSeconds;
                return;
            }
            stateSeconds -= entry.startDelay_;
            entry.startDelay_ = 0;
        }
        float target = entry.trackTime_ + stateSeconds * entry.timeScale_;
        // This copy keeps the follower alive, since EndEntry below drops the entry's queue.
        std::shared_ptr<TrackEntry> next = entry.next_;
        if (!next || target < next->startAfter_) {
            PlayUntil(current, target);
            return;
        }
        // A start point already passed switches at the present time instead of moving the entry
        // back.
        float switchTime = std::max(next->startAfter_, entry.trackTime_);
        // Converts track time back to state seconds. At speed 2, going from 0.9 to 1.0 uses 0.05
        // of a 0.2 update, leaving 0.15 for the follower. A paused entry uses none, which also
        // avoids dividing by zero.
        float usedSeconds = entry.timeScale_ > 0 ? (switchTime - entry.trackTime_) / entry.timeScale_ : 0;
        PlayUntil(current, switchTime);
        stateSeconds = std::max(0.f, stateSeconds - usedSeconds);
        EndEntry(current);
        current = next;
        Queue(ReportKind::Start, current);
    }
}

void AnimationState::PlayUntil(const std::shared_ptr<TrackEntry>& entry, float trackTime) {
    float from = entry->firedUntil_;
    // The first play includes its starting point, so an event at time 0 is heard; later ones
    // exclude it, so an event on the boundary is not reported twice.
    bool inclusive = entry->firstPass_;
    float end = entry->animationEnd_;
    if (entry->loop_ && end > 0) {
        ReportLoopedPlay(entry, from, trackTime, inclusive);
    } else {
        ReportEventsBetween(entry, 0, from, trackTime, inclusive);
        // A one-shot entry completes once, even though its track time keeps growing past the end.
        bool reachesEnd = trackTime >= end && !entry->completedOnce_;
        // A looping entry of zero length completes on every update.
        if (reachesEnd || (entry->loop_ && (trackTime > from || inclusive))) {
            entry->completedOnce_ = true;
            Queue(ReportKind::Complete, entry);
        }
    }
    entry->trackTime_ = trackTime;
    entry->firedUntil_ = trackTime;
    entry->firstPass_ = false;
}

// Each pass of a looping entry reports its events, then its completion.
void AnimationState::ReportLoopedPlay(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool inclusive) {
    float end = entry->animationEnd_;
    double firstPass = std::max(0.0, std::floor(static_cast<double>(from) / end));
    double lastPass = std::floor(static_cast<double>(to) / end);
    if (lastPass - firstPass > kMaxPassesPerUpdate) {
        // A jump from pass 0 to pass 5000 starts reporting at pass 4000, with that pass's opening
        // moment included.
        firstPass = lastPass - kMaxPassesPerUpdate;
        from = static_cast<float>(firstPass * end);
        inclusive = true;
    }
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        float passStart = static_cast<float>(pass * end);
        ReportEventsBetween(entry, passStart, from, to, inclusive);
        float passEnd = static_cast<float>((pass + 1) * end);
        // With a length of 1 and play from 0.5 to 2.2, passes 0 and 1 complete at 1 and 2; pass 2
        // would end at 3 and is left for later.
        bool endsHere = passEnd <= to && (inclusive ? passEnd >= from : passEnd > from);
        if (endsHere) Queue(ReportKind::Complete, entry);
    }
}

void AnimationState::ReportEventsBetween(const std::shared_ptr<TrackEntry>& entry, float passStart, float from,
                                         float to, bool inclusive) {
    for (const AnimationEvent& event : entry->animation().events) {
        // Stopping here relies on the events being sorted by time.
        if (event.time > entry->animationEnd_) break;
        float at = passStart + event.time;
        bool after = inclusive ? at >= from : at > from;
        if (after && at <= to) Queue(ReportKind::Event, entry, &event);
    }
}

bool AnimationState::Apply(Skeleton& skeleton) {
    // Compares pointers, so a separate data set with equal contents is refused too.
    if (skeleton.sharedData() != data_) {
        Log::Warning("skeleton animation: cannot pose a skeleton of '{}' with animations of '{}'",
                     skeleton.data().name, data_->name);
        return false;
    }
    // Resets come before posing; the other way round they would wipe values the current entries
    // had just set.
    for (const auto& animation : pendingResets_) {
        if (FromDataSet(animation, data_)) animation->ResetToSetup(skeleton);
    }
    pendingResets_.clear();
    // Tracks pose in rising order, so a higher one overwrites what a lower one set. Entries still
    // waiting out their delay are skipped, as are those of another data set.
    for (const auto& entry : tracks_) {
        if (!entry || entry->startDelay_ > 0 || !FromDataSet(entry->animation_, data_)) continue;
        entry->animation().Apply(skeleton, entry->AnimationTime());
    }
    return true;
}

void AnimationState::Queue(ReportKind kind, const std::shared_ptr<TrackEntry>& entry, const AnimationEvent* event) {
    // The report shares ownership of the entry, and through it the data set, so the event pointer
    // holds until delivery.
    reports_.push_back({kind, entry, event});
}

// Reports caused by listeners join the end of the list being delivered.
void AnimationState::DeliverReports() {
    // A call made from inside a listener returns here; the loop already running picks up the new
    // reports.
    if (delivering_) return;
    delivering_ = true;
    struct Reset {
        AnimationState& state;
        // Done in a destructor so that a listener that throws cannot leave delivering_ set, which
        // would block all later reports.
        ~Reset() {
            state.reports_.clear();
            state.delivering_ = false;
        }
    } reset{*this};
    // The size is read again on each round, and the report is copied, because listeners may append
    // to reports_ and reallocate it.
    for (size_t i = 0; i < reports_.size(); ++i) {
        Report report = reports_[i];
        Deliver(report);
    }
}

void AnimationState::Deliver(const Report& report) {
    TrackEntry& entry = *report.entry;
    switch (report.kind) {
        case ReportKind::Start:
            entry.listeners_.onStart.Invoke(entry);
            listeners_.onStart.Invoke(entry);
            break;
        case ReportKind::Event:
            entry.listeners_.onEvent.Invoke(entry, *report.event);
            listeners_.onEvent.Invoke(entry, *report.event);
            break;
        case ReportKind::Complete:
            entry.listeners_.onComplete.Invoke(entry);
            listeners_.onComplete.Invoke(entry);
            break;
        case ReportKind::End:
            entry.listeners_.onEnd.Invoke(entry);
            listeners_.onEnd.Invoke(entry);
            break;
    }
}

}  // namespace engine
