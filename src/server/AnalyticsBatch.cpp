/*
 * Turns a posted JSON body into numbered analytics lines, all or nothing: the first rule broken
 * leaves the parse through Refuse, so no partly read batch comes back.
 */
#include "server/AnalyticsBatch.h"

#include <algorithm>

namespace server {

Parsed<AnalyticsBatch> AnalyticsBatch::Parse(std::string_view body) {
    return JsonRequest::Catching<AnalyticsBatch>([&] {
        const nlohmann::json root = JsonRequest::Object(body, kMaxBodyBytes, 16);
        const auto events = root.find("events");
        if (events == root.end() || !events->is_array()) JsonRequest::Refuse("\"events\" must be a list");
        if (events->empty()) JsonRequest::Refuse("\"events\" is empty");
        if (events->size() > kMaxEvents)
            JsonRequest::Refuse("more than " + std::to_string(kMaxEvents) + " events", JsonRequest::kTooLarge);
        AnalyticsBatch batch;
        batch.events.reserve(events->size());
        for (const nlohmann::json& event : *events) {
            if (!event.is_object()) JsonRequest::Refuse("each event must be an object");
            const auto line = event.find("line");
            if (line == event.end() || !line->is_object()) JsonRequest::Refuse("an event's \"line\" must be an object");
            // Each line is written back as compact text and measured in that form, so spaces in
            // the posted body do not count against kMaxLineBytes.
            AnalyticsEvent stored{JsonRequest::Integer(event, "seq", 1, kMaxSeq), line->dump()};
            if (stored.line.size() > kMaxLineBytes)
                JsonRequest::Refuse("an event's line is over 8 KiB", JsonRequest::kTooLarge);
            // Events may come in any order: seqs 41, 43, 42 give upTo 43.
            batch.upTo = std::max(batch.upTo, stored.seq);
            batch.events.push_back(std::move(stored));
        }
        return batch;
    });
}

}  // namespace server
