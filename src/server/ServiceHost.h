#pragma once

#include <httplib.h>
#include <spdlog/logger.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "recognizer/DoodleClassifier.h"
#include "server/CountryLookupService.h"
#include "server/GameBackend.h"
#include "server/GuardedHttpServer.h"
#include "server/InkRequestParser.h"
#include "server/PromotionCatalog.h"
#include "server/RecognitionGate.h"
#include "server/RecognitionService.h"
#include "server/ServiceConfig.h"
#include "server/WebPage.h"

namespace server {

// The stand-in services on one HTTP listener, a thread per connection, and at
// most `workers` recognitions computed at once:
//   POST /request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8  recognition
//   GET  /json/                                                      country lookup
//   GET  /, /web/...                                                 the web page
//   GET  /promotions, /promotions/<id>.mp4                           promoted games, videos
// and the game's own services (configuration, sign-in, leaderboard, analytics, messages:
// GameBackend) on the store the settings name.
// Bad input is answered with a 4xx status and {"error": "..."} and logged (every
// value from the client escaped); the listener keeps serving. A body is refused
// as soon as it passes its limit while being read. Without a loaded classifier
// recognition answers 503 while the country lookup still works.
class ServiceHost {
public:
    ServiceHost(const ServiceConfig& config, recognizer::ClassifierLoad classifier);
    ~ServiceHost();

    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Opens the store, binds the configured address and serves on a thread of its own; returns
    // the bound port (the free one picked for port 0), or -1 when the store cannot be opened
    // the address cannot be bound or a promotion's video cannot be read (the reason logged).
    int Start();
    // Stops listening and waits for the workers; also done on destruction.
    void Stop();

    // The services' log (standard error); its level is the caller's to set. Handed out by
    // reference: every request logs, and a copy would count on one counter shared by all threads.
    static const std::shared_ptr<spdlog::logger>& Log();
    // The promotions as the game's remote value "ad_inhouse" lists them (empty without any).
    std::string AdInhouse() const;
    // Ordinary drawings classified so far, and how many of them together (none without a
    // classifier).
    ClassifierBatches::Tally Classified() const;

private:
    void Route();
    void AnswerRecognition(const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& body);
    void AnswerCountry(const httplib::Request& request, httplib::Response& response) const;
    void AnswerPromotionVideo(const httplib::Request& request, httplib::Response& response) const;
    // Where the game reaches these services: the public address, or this listener's.
    std::string PublicUrl() const;
    static httplib::Server::HandlerResponse AnswerError(const httplib::Request& request, httplib::Response& response);

    ServiceConfig config_;
    InkRequestParser parser_;
    std::optional<RecognitionService> recognition_;
    std::string recognizerError_;
    CountryLookupService countries_;
    WebPage web_;
    GameBackend backend_;
    PromotionCatalog promotions_;
    std::string promotionsError_;
    int boundPort_ = 0;
    std::atomic<uint64_t> answersGiven_{0};
    RecognitionGate gate_;
    GuardedHttpServer http_;
    int listenSocket_ = -1;
    std::atomic<bool> listenerEnded_{false};
    std::thread listener_;
};

}  // namespace server
