/*
 * Gives service tests a world in which ads, analytics and threads behave repeatably. The
 * constructor redirects analytics to a private file and switches to headless, MakeServices then
 * adds ShowAds and Bridge, and Step moves time on while keeping the callback thread in line with
 * the frames. The destructor undoes the analytics redirection and resets the shared timer.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/core/GlobalVariable.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/Bridge.h"
#include "game/services/ShowAds.h"

// A world with ShowAds and Bridge on a chosen fill, analytics going to a file of its own.
class ServicesWorldTest : public GameWorldTest {
protected:
    ServicesWorldTest() {
        // The fixture's address keeps names apart, but addresses can recur, so a leftover file is
        // removed before use.
        analyticsFile_ = std::filesystem::temp_directory_path() /
                         ("doodle-analytics-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".jsonl");
        std::filesystem::remove(analyticsFile_);
        AnalyticsClient::UseFile(analyticsFile_);
        engine::Application::SetHeadless(true);
        GlobalVariable::timerad = 30.0f;
    }
    ~ServicesWorldTest() override {
        AnalyticsClient::UseFile({});
        std::filesystem::remove(analyticsFile_);
        // The value is static and would otherwise carry a test's change into the next one.
        GlobalVariable::timerad = 30.0f;
    }

    static ServicesSettings Settings(double fillRate = 1.0, double failureRate = 0.0) {
        ServicesSettings settings;
        settings.fillRate = fillRate;
        settings.failureRate = failureRate;
        return settings;
    }

    // Both components get the same settings. The pointers stay null until this is called, so
    // InterstitialShowing must come after it.
    void MakeServices(ServicesSettings settings = Settings()) {
        ads_ = engine::GameObject::Create("ShowAds")->AddComponent<ShowAds>(settings);
        bridge_ = engine::GameObject::Create("Bridge")->AddComponent<Bridge>(settings);
    }

    // One frame, with every provider callback posted before it and in it delivered to the queues.
    void Step() {
        DeliverCallbacks();
        Frame();
        DeliverCallbacks();
    }
    static void DeliverCallbacks() {
        // Does nothing in a world without ShowAds.
        if (ShowAds* ads = ShowAds::Instance()) ads->provider().callbacks().WaitUntilIdle();
    }
    void StepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Step();
    }

    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(analyticsFile_);
        // A malformed line throws here and fails the test; a file that was not written gives an
        // empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    bool InterstitialShowing() {
        auto ad = ads_->provider().ShowingFullScreen();
        return ad && ad->format() == HouseAd::Format::Interstitial;
    }

    ShowAds* ads_ = nullptr;
    Bridge* bridge_ = nullptr;
    std::filesystem::path analyticsFile_;
};
