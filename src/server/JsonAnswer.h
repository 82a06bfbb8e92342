#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace server {

// Every answer of the services is JSON; refusals are {"error": "<short reason>"}.
class JsonAnswer {
public:
    static void Send(httplib::Response& response, const nlohmann::json& body, int status = 200);
    static void Error(httplib::Response& response, int status, const std::string& reason);
};

}  // namespace server
