#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace server {

// How many drawings are read at once, in two lanes: any request may take one of the slots, but
// heavy ones (drawings of very many points, costing hundreds of times a real drawing, which keep
// their slot while they are classified) only up to half of them, so that a stream of heavy
// requests never keeps ordinary drawings waiting for more than the few slots they leave.
// Ordinary drawings are classified after their slot is given back (RecognitionService).
class RecognitionGate {
public:
    explicit RecognitionGate(size_t slots);

    // Holds a slot while it lives.
    class Pass {
    public:
        Pass(RecognitionGate& gate, bool heavy);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        RecognitionGate& gate_;
        bool heavy_;
    };

    size_t Slots() const { return slots_; }
    size_t HeavySlots() const { return heavySlots_; }

private:
    const size_t slots_;
    const size_t heavySlots_;
    std::mutex mutex_;
    std::condition_variable freed_;
    size_t busy_ = 0;
    size_t heavyBusy_ = 0;
};

}  // namespace server
