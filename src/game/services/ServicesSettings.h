#pragma once
#include <filesystem>
#include <string>

// Deployment settings of the outside services, read from data/Settings/services.json (or the
// file the command line names): how the house-ad provider fills and paces its ads, the
// addresses behind the link buttons and the game's backend. A missing file or key keeps the
// safe default below (full fill, a 5-second video, no failures).
struct ServicesSettings {
    // Share of load requests that get an ad, 0..1.
    double fillRate = 1.0;
    // Share of load requests that fail outright, 0..1 (tried before the fill).
    double failureRate = 0.0;
    // Seconds of real time a load takes.
    double loadDelaySeconds = 0.5;
    // Length of a rewarded video; the reward comes only when it has played to the end.
    double rewardedVideoSeconds = 5.0;
    std::string interstitialUnit = "house-interstitial";
    std::string rewardedVideoUnit = "house-rewarded";
    std::string bannerUnit = "house-banner";

    std::string rateUrl = "https://doodle-atlas.example.org/store";
    std::string facebookUrl = "https://doodle-atlas.example.org/facebook";
    std::string instagramUrl = "https://doodle-atlas.example.org/instagram";
    std::string twitterUrl = "https://doodle-atlas.example.org/twitter";
    std::string youtubeUrl = "https://doodle-atlas.example.org/videos";
    std::string privacyUrl = "https://doodle-atlas.example.org/privacy";
    std::string moreGamesUrl = "https://doodle-atlas.example.org/games";

    // The country lookup: "/json/" under this address answers the player's country.
    std::string urlCountry = "http://127.0.0.1:8080";

    // The game's backend: remote configuration, sign-in, leaderboard, messages and analytics.
    std::string servicesUrl = "http://127.0.0.1:8080";
    // The application's identifier: the configuration asked for and the push topic.
    std::string appId = "org.doodleatlas.game";
    std::string leaderboardId = "doodle_atlas_online";
    // Seconds the backend may hold a message poll open before it answers "nothing new".
    int messagesWaitSeconds = 20;
    // Whether this platform lets the game show notifications when it asks (desktops do).
    bool notificationsAllowed = true;

    // Under the game's data folder (the source tree's data/ or the installed copy).
    static constexpr const char* kDefaultFile = "Settings/services.json";
    // The chosen file (UseFile), else the default one.
    static ServicesSettings Load();
    static ServicesSettings Load(const std::filesystem::path& file);
    // The command line's settings file for the rest of the run; empty goes back to the default.
    static void UseFile(const std::filesystem::path& file);
    static ServicesSettings FromJsonText(const std::string& text);
};
