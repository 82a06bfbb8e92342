#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/AnimationListeners.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

// Plays animations of one data set on numbered tracks; higher tracks pose over lower
// ones. Update advances time and reports starts, events, completions and ends to the
// listeners, in time order; Apply poses a skeleton made from the same data set.
// Switching animations is immediate (no cross-fade); what the old animation moved and
// the new one does not goes back to the setup pose at the next Apply.
// Listeners may change the state while they are being called (play another animation,
// change time scales, clear tracks): what they cause is reported after the current report.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }
    // Another data set: every track is cleared (with end reports); listeners stay.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Plays an animation now, replacing the track's current and queued entries. None
    // (and a logged warning) when the data set has no animation of that name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    // Queues an animation to start `delay` seconds (of the previous entry's play time)
    // after the last entry of the track completes: at its end for a one-shot entry, at
    // the end of the pass under way for a looping one. On an empty track it starts after
    // `delay` seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on a track; none when the track is empty.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Speed of every track (0 pauses); negative values count as 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

    void Update(float deltaSeconds);
    // Poses the skeleton from every track; false when the skeleton belongs to another
    // data set (nothing is posed then). World transforms are left to the caller
    // (Skeleton::UpdateWorldTransform).
    bool Apply(Skeleton& skeleton);

    // Listeners for the entries of every track.
    AnimationListeners& listeners() { return listeners_; }

    // At most this many loop passes of one entry are reported in one update; a longer
    // jump skips the passes in between.
    static constexpr int kMaxPassesPerUpdate = 1000;

private:
    enum class ReportKind { Start, Event, Complete, End };
    struct Report {
        ReportKind kind;
        std::shared_ptr<TrackEntry> entry;
        const AnimationEvent* event = nullptr;
    };

    std::shared_ptr<TrackEntry> NewEntry(int track, std::string_view animationName, bool loop);
    std::shared_ptr<TrackEntry>& Track(int track);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void AdvanceTrack(std::shared_ptr<TrackEntry>& current, float stateSeconds);
    void PlayUntil(const std::shared_ptr<TrackEntry>& entry, float trackTime);
    void ReportLoopedPlay(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool inclusive);
    void ReportEventsBetween(const std::shared_ptr<TrackEntry>& entry, float passStart, float from, float to,
                             bool inclusive);
    void Queue(ReportKind kind, const std::shared_ptr<TrackEntry>& entry, const AnimationEvent* event = nullptr);
    void DeliverReports();
    void Deliver(const Report& report);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::shared_ptr<const Animation>> pendingResets_;
    float timeScale_ = 1;
    AnimationListeners listeners_;
    std::vector<Report> reports_;
    bool delivering_ = false;
};

}  // namespace engine
