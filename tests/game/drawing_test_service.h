#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/WebClient.h"

// A recognition service on a free loopback port that speaks the service's wire format with
// scripted answers: each posted drawing takes the next scripted answer (the last one repeats).
// An answer can be held back until the test lets it go.
class ScriptedRecognitionService {
public:
    struct Answer {
        int status = 200;
        std::string body = R"(["SUCCESS",[["id",[],[],{}]]])";
    };

    ScriptedRecognitionService() {
        server_.Post("/request", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                std::unique_lock lock(mutex_);
                received_.push_back({request.body, request.get_header_value("Content-Type"), request.target});
                if (answerFor) {
                    answer = answerFor(request.body);
                } else if (!answers_.empty()) {
                    answer = answers_.front();
                    if (answers_.size() > 1) answers_.pop_front();
                }
                released_.wait(lock, [this] { return !holding_ || stopping_; });
            }
            response.status = answer.status;
            response.set_content(answer.body, "application/json");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection keeps the server from stopping
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~ScriptedRecognitionService() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    // Answers by the posted body instead of the script; set before the game posts.
    std::function<Answer(const std::string& body)> answerFor;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void Script(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        answers_.assign(answers.begin(), answers.end());
    }
    static Answer Guesses(const std::string& names) {
        return {200, R"(["SUCCESS",[["id",[)" + names + R"(],[],{}]]])"};
    }

    void Hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        released_.notify_all();
    }

    struct Received {
        std::string body, contentType, target;  // target: path and query as sent
    };
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Waits (in real time, between frames) until every request the game has sent has its
    // answer handed to the game; the frame clock does not move meanwhile.
    static void DeliverPendingAnswers() {
        auto& client = engine::WebClient::Shared();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            client.WaitForActivity(std::chrono::milliseconds(20));
            client.Poll();
        }
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::deque<Answer> answers_;
    std::vector<Received> received_;
    bool holding_ = false;
    bool stopping_ = false;
};
