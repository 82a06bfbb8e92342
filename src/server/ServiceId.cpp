/*
 * Accepts an id by its length and then character by character against ASCII ranges, so the locale
 * cannot change the answer.
 */
#include "server/ServiceId.h"

namespace server {

bool ServiceId::Valid(std::string_view id) {
    if (id.empty() || id.size() > kMaxLength) return false;
    for (char c : id) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace server
