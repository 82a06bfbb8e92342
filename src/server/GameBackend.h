#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/FeedBell.h"
#include "server/ServiceConfig.h"
#include "server/ServiceStore.h"
#include "server/SubmitRate.h"

namespace server {

// The game's own services beside recognition and the country lookup:
//   GET  /config?app=<appId>                      remote configuration
//   POST /signin                                  an install's id and token
//   POST /leaderboard/<board>/scores  (bearer)    submit a score
//   GET  /leaderboard/<board>?top=N               the best N
//   GET  /leaderboard/<board>/me      (bearer)    the install's rank
//   POST /analytics                   (bearer)    a batch of analytics lines
//   GET  /messages?topic=&after=&wait=            a topic's feed, long-polled
//   POST /messages                    (admin)     publish a message
// Bad input is answered 4xx with {"error": "..."}, a failing database 503; either way the
// server goes on. Tokens are compared by their SHA-256 and never logged.
class GameBackend {
public:
    explicit GameBackend(const ServiceConfig& config);

    // Opens the store (schema made on the way); the reason when it cannot be opened.
    std::string OpenStore();
    void Route(httplib::Server& http);
    // Where the configuration's "ad_inhouse" comes from when the settings give none (the
    // promotions' list); an empty text adds nothing.
    void SetPromotionList(std::function<std::string()> list) { promotionList_ = std::move(list); }
    // Ends every long-poll at once, before the server stops.
    void Stop();

private:
    void AnswerConfig(const httplib::Request& request, httplib::Response& response) const;
    void AnswerSignIn(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    void AnswerSubmit(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    void AnswerTop(const httplib::Request& request, httplib::Response& response);
    void AnswerMine(const httplib::Request& request, httplib::Response& response);
    void AnswerAnalytics(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& read);
    void AnswerMessages(const httplib::Request& request, httplib::Response& response);
    void AnswerPublish(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& read);

    // The install whose token the request bears; nothing (and 401 answered) otherwise.
    std::optional<std::string> Authenticate(const httplib::Request& request, httplib::Response& response);
    // The board named in the path; nothing (and 400 answered) when it is not a valid name.
    std::optional<std::string> Board(const httplib::Request& request, httplib::Response& response) const;
    nlohmann::json FeedAnswer(const std::string& topic, int64_t after, int waitSeconds);

    ServiceConfig config_;
    std::unique_ptr<ServiceStore> store_;
    SubmitRate submitRate_;
    FeedBell feedBell_;
    std::function<std::string()> promotionList_;
};

}  // namespace server
