/*
 * Reads the optional "top" value: absent gives 10, and anything but 1 to 100 is refused.
 */
#include "server/LeaderboardQuery.h"

namespace server {

Parsed<LeaderboardQuery> LeaderboardQuery::Parse(const std::string* top) {
    return JsonRequest::Catching<LeaderboardQuery>([&] {
        LeaderboardQuery query;
        if (top) query.top = static_cast<int>(JsonRequest::QueryInteger(*top, "top", 1, kMaxTop));
        return query;
    });
}

}  // namespace server
