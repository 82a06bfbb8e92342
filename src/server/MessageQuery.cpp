/*
 * Checks the raw query values of a feed request and turns them into a MessageQuery; absent "after"
 * or "wait" keep their 0.
 */
#include "server/MessageQuery.h"

#include "server/ServiceId.h"

namespace server {

Parsed<MessageQuery> MessageQuery::Parse(const std::string* topic, const std::string* after,
                                         const std::string* wait) {
    return JsonRequest::Catching<MessageQuery>([&] {
        // Refuse must not return here, because a null topic is dereferenced two lines below.
        if (!topic || !ServiceId::Valid(*topic)) JsonRequest::Refuse(std::string("\"topic\" ") + ServiceId::kRule);
        MessageQuery query;
        query.topic = *topic;
        if (after) query.after = JsonRequest::QueryInteger(*after, "after", 0, kMaxSeq);
        if (wait) query.waitSeconds = static_cast<int>(JsonRequest::QueryInteger(*wait, "wait", 0, kMaxWaitSeconds));
        return query;
    });
}

}  // namespace server
