/*
 * Wires the recognizer, country lookup, web page, game backend and promotions onto one HTTP server
 * and runs that server on its own thread. The constructor only records load errors and registers
 * routes; Start then opens the store, binds the port and launches the listener, and Stop ends it.
 * A recognition request has its body read, waits at the gate, is parsed, and goes on to the
 * recognition service. Handlers run on the server's threads and share the host's members, so those
 * members must outlive the listener.
 */
#include "server/ServiceHost.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "server/JsonAnswer.h"
#include "server/LogText.h"
#include "server/RequestBody.h"

namespace server {
namespace {

// Bodies larger than this (thousands of points) cost many times a real drawing, whose body
// is a few kilobytes, to read and to recognize: they take a heavy slot.
constexpr size_t kHeavyBodyBytes = 32 * 1024;

// Adds up the points of the strokes for the log line: strokes of 10, 5 and 7 points give 22.
size_t PointCount(const InkRequest& request) {
    size_t points = 0;
    for (const ScreenStroke& stroke : request.ink) points += stroke.size();
    return points;
}

// Gives the text for statuses whose answer has no body yet; a status not listed, such as 414,
// reads "bad request".
std::string ReasonFor(int status) {
    switch (status) {
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "request body is too large";
        default: return "bad request";
    }
}

}  // namespace

// The static is initialized once even when threads race for it. An already registered logger is
// reused with its own pattern, because spdlog refuses a second logger of the same name.
const std::shared_ptr<spdlog::logger>& ServiceHost::Log() {
    static const std::shared_ptr<spdlog::logger> log = [] {
        if (auto existing = spdlog::get("doodle-services")) return existing;
        auto logger = spdlog::stderr_color_mt("doodle-services");
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
        return logger;
    }();
    return log;
}

// Neither load failure throws. A promotions error is kept for Start, which then refuses to serve,
// while a classifier error is kept as the text of the 503 answers.
ServiceHost::ServiceHost(const ServiceConfig& config, recognizer::ClassifierLoad classifier)
    : config_(config),
      countries_(config.defaultCountry, config.countriesByAddress),
      backend_(config),
      gate_(static_cast<size_t>(config.workers)),
      http_(config.connections) {
    promotionsError_ = promotions_.Load(config.promotions);
    // Handed over as a callback, not as finished text: the list holds links built from PublicUrl,
    // and the bound port is not known until Start has run.
    backend_.SetPromotionList([this] { return AdInhouse(); });
    if (classifier)
        recognition_.emplace(std::move(classifier.classifier), config.guesses, static_cast<size_t>(config.workers));
    else recognizerError_ = "recognizer not loaded: " + classifier.error;
    Route();
}

// Handlers use the members through the captured pointer, and destroying a thread that is still
// joinable ends the process, so the listener is joined before any member goes.
ServiceHost::~ServiceHost() { Stop(); }

namespace {
constexpr size_t kKeepAliveRequests = 10000;
}  // namespace

void ServiceHost::Route() {
    // The same limit is passed to RequestBody::Read for recognition bodies, so the two checks
    // agree on the size.
    http_.set_payload_max_length(parser_.Limits().maxBodyBytes);
    // An idle kept-alive connection holds a thread; let it go soon.
    http_.set_keep_alive_timeout(2);
    // The library's default closes a connection every fifth request: a board posting after
    // every stroke would reconnect all the time. The timeout above still frees idle ones.
    http_.set_keep_alive_max_count(kKeepAliveRequests);
    // Without this, small answers could be held back while the system waits to fill a packet.
    http_.set_tcp_nodelay(true);
    // Setting this callback replaces the library's own, so its defaults are applied by hand. It
    // runs while the socket is being bound, which gives Start the descriptor it needs to raise the
    // backlog.
    http_.set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        listenSocket_ = socket;
    });
    // The content reader form lets the handler read the body in pieces, so it can stop at the
    // limit before everything has arrived.
    http_.Post("/request", [this](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& body) {
        AnswerRecognition(q, r, body);
    });
    http_.Get("/json/", [this](const httplib::Request& q, httplib::Response& r) { AnswerCountry(q, r); });
    web_.Route(http_);
    backend_.Route(http_);
    http_.Get("/promotions", [this](const httplib::Request&, httplib::Response& r) {
        r.set_content(promotions_.ListBody(PublicUrl()), "application/json");
    });
    // At most ten digits are matched, which AnswerPromotionVideo relies on to convert the id
    // without overflow.
    http_.Get(R"(/promotions/(\d{1,10})\.mp4)",
              [this](const httplib::Request& q, httplib::Response& r) { AnswerPromotionVideo(q, r); });
    http_.set_error_handler(httplib::Server::HandlerWithResponse(&ServiceHost::AnswerError));
    http_.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
        Log()->error("{} {} failed inside the service", LogText::Printable(request.method),
                     LogText::Printable(request.path));
        JsonAnswer::Error(response, 500, "internal error");
    });
}

// A second call while the listener thread exists returns -1 and changes nothing. The checks run
// before the thread is created, so a failed start leaves no thread behind.
int ServiceHost::Start() {
    if (listener_.joinable()) return -1;
    if (!promotionsError_.empty()) {
        Log()->error("{}", promotionsError_);
        return -1;
    }
    if (const std::string error = backend_.OpenStore(); !error.empty()) {
        Log()->error("{}", error);
        return -1;
    }
    const int port = config_.port == 0 ? http_.bind_to_any_port(config_.host)
                                       : (http_.bind_to_port(config_.host, config_.port) ? config_.port : -1);
    if (port <= 0) {
        Log()->error("cannot listen on {}:{}", config_.host, config_.port);
        return -1;
    }
    // The library listens with a backlog of 5: a burst of clients would see
    // their connections dropped and retried a second later. Linux lets a
    // listening socket's backlog be raised by listening again.
    ::listen(listenSocket_, SOMAXCONN);
    // Written before the thread is created, so request handlers can read this plain int without a
    // lock.
    boundPort_ = port;
    // Cleared first, or the wait below could see the end of an earlier run.
    listenerEnded_ = false;
    // The flag is set when listening returns for whatever reason, so a listener that fails at once
    // cannot leave Start waiting forever.
    listener_ = std::thread([this] {
        http_.listen_after_bind();
        listenerEnded_ = true;
    });
    // Stop only takes effect once the listener runs, so wait for it here.
    while (!http_.is_running() && !listenerEnded_) std::this_thread::yield();
    Log()->info("serving on {}:{}, {} recognitions at once", config_.host, port, gate_.Slots());
    if (!recognition_) Log()->error("{}", recognizerError_);
    return port;
}

// Returns at once when nothing was started or the listener was already joined, so the destructor
// may call it again.
void ServiceHost::Stop() {
    if (!listener_.joinable()) return;
    backend_.Stop();
    http_.stop();
    listener_.join();
}

void ServiceHost::AnswerRecognition(const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& read) {
    const std::string client = LogText::Printable(request.remote_addr);
    // The body is read before a slot is taken, so a slow sender does not keep others from being
    // recognized.
    const std::optional<std::string> body = RequestBody::Read(request, read, parser_.Limits().maxBodyBytes, response);
    if (!body) {
        Log()->warn("POST /request from {}: body refused while reading ({})", client, response.status);
        return;
    }
    if (!recognition_) {
        JsonAnswer::Error(response, 503, recognizerError_);
        return;
    }
    // The clock starts before the slot is requested, so the logged time includes waiting at the
    // gate but not reading the body.
    const auto began = std::chrono::steady_clock::now();
    // A body of exactly 32768 bytes is still ordinary; 32769 makes it heavy.
    const bool heavy = body->size() > kHeavyBodyBytes;
    // Parsing happens while the slot is held. Being optional, the slot can be given back early,
    // and an early return releases it too.
    std::optional<RecognitionGate::Pass> slot(std::in_place, gate_, heavy);
    const ParsedInkRequest parsed = parser_.Parse(*body);
    if (!parsed) {
        Log()->warn("POST /request from {}: {} ({})", client, LogText::Printable(parsed.error), parsed.status);
        JsonAnswer::Error(response, parsed.status, parsed.error);
        return;
    }
    // An ordinary drawing gives its slot back and is classified with the drawings that come
    // with it; a heavy one keeps its slot and is classified alone.
    if (!heavy) slot.reset();
    const std::vector<std::string> guesses = recognition_->Recognize(parsed.request, heavy);
    // The atomic increment gives each answer of this host its own number, beginning with
    // "doodle-atlas-1".
    const std::string answerId = "doodle-atlas-" + std::to_string(++answersGiven_);
    response.set_content(RecognitionService::AnswerBody(answerId, guesses), "application/json");
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
    // The best guess is logged only if there is one, since front() on an empty list is undefined.
    Log()->debug("POST /request from {}: {} strokes, {} points, {} guesses ({}) in {} us", client,
                 parsed.request.ink.size(), PointCount(parsed.request), guesses.size(),
                 guesses.empty() ? "" : LogText::Printable(guesses.front()), micros);
}

void ServiceHost::AnswerCountry(const httplib::Request& request, httplib::Response& response) const {
    const CountryAnswer& answer = countries_.Answer(request.remote_addr);
    response.set_content(CountryLookupService::AnswerBody(answer), "application/json");
    Log()->debug("GET /json/ from {}: {}", LogText::Printable(request.remote_addr),
                 LogText::Printable(answer.countryCode));
}

std::string ServiceHost::PublicUrl() const {
    return config_.publicUrl.empty() ? "http://" + config_.host + ":" + std::to_string(boundPort_) : config_.publicUrl;
}

std::string ServiceHost::AdInhouse() const { return promotions_.AdInhouse(PublicUrl()); }

ClassifierBatches::Tally ServiceHost::Classified() const {
    return recognition_ ? recognition_->Classified() : ClassifierBatches::Tally{};
}

void ServiceHost::AnswerPromotionVideo(const httplib::Request& request, httplib::Response& response) const {
    const int64_t id = std::stoll(request.matches[1].str());
    // Ten digits can exceed 32 bits: 9999999999 is turned into a 404 here instead of being cut
    // down to some other promotion's id.
    const std::string* video = id <= INT32_MAX ? promotions_.Video(static_cast<int32_t>(id)) : nullptr;
    if (!video) {
        JsonAnswer::Error(response, 404, "no such promotion");
        return;
    }
    response.set_content(*video, "video/mp4");
}

httplib::Server::HandlerResponse ServiceHost::AnswerError(const httplib::Request& request,
                                                         httplib::Response& response) {
    // Answers the handlers wrote themselves already carry their reason.
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Log()->warn("{} {} from {}: {}", LogText::Printable(request.method), LogText::Printable(request.path),
                LogText::Printable(request.remote_addr), response.status);
    JsonAnswer::Error(response, response.status, ReasonFor(response.status));
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace server
