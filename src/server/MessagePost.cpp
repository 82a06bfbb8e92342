/*
 * Reads a published message from its JSON body into a topic and a FeedMessage. Parse runs the
 * steps inside JsonRequest::Catching, so the first failed check ends the reading and becomes the
 * status and reason. Members it does not know are ignored.
 */
#include "server/MessagePost.h"

#include "server/ServiceId.h"

namespace server {
namespace {

// An absent "data" gives an empty map, but null is refused as not an object. The entry count is
// checked before any text is copied.
std::map<std::string, std::string> ReadData(const nlohmann::json& root) {
    std::map<std::string, std::string> data;
    const auto member = root.find("data");
    if (member == root.end()) return data;
    if (!member->is_object()) JsonRequest::Refuse("\"data\" must be an object of strings");
    if (member->size() > MessagePost::kDataEntries)
        JsonRequest::Refuse("\"data\" has more than " + std::to_string(MessagePost::kDataEntries) + " entries");
    for (const auto& [key, value] : member->items()) {
        // Keys come from the client as well, so they pass the same string checks as the values,
        // with their own length limit.
        const std::string checkedKey =
            JsonRequest::CheckedText(key, "a \"data\" key", MessagePost::kDataKeyCharacters);
        data[checkedKey] = JsonRequest::CheckedText(value, "\"data\" values", MessagePost::kDataValueCharacters);
    }
    return data;
}

}  // namespace

Parsed<MessagePost> MessagePost::Parse(std::string_view body) {
    return JsonRequest::Catching<MessagePost>([&] {
        const nlohmann::json root = JsonRequest::Object(body, kMaxBodyBytes, 4);
        MessagePost post;
        post.topic = JsonRequest::Text(root, "topic", ServiceId::kMaxLength, true);
        if (!ServiceId::Valid(post.topic)) JsonRequest::Refuse(std::string("\"topic\" ") + ServiceId::kRule);
        FeedMessage& message = post.message;
        message.title = JsonRequest::Text(root, "title", kTitleCharacters, false);
        message.body = JsonRequest::Text(root, "body", kBodyCharacters, false);
        message.from = JsonRequest::Text(root, "from", kFromCharacters, false);
        message.link = JsonRequest::Text(root, "link", kLinkCharacters, false);
        message.data = ReadData(root);
        // Absent and empty texts look alike by now, so "title":"" with no body is refused; a link
        // or data alone is not enough.
        if (message.title.empty() && message.body.empty()) JsonRequest::Refuse("a message needs a title or a body");
        return post;
    });
}

}  // namespace server
