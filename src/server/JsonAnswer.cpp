#include "server/JsonAnswer.h"

namespace server {

void JsonAnswer::Send(httplib::Response& response, const nlohmann::json& body, int status) {
    response.status = status;
    // Texts from clients (names, messages) may hold invalid UTF-8: replaced, never thrown on.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void JsonAnswer::Error(httplib::Response& response, int status, const std::string& reason) {
    Send(response, {{"error", reason}}, status);
}

}  // namespace server
