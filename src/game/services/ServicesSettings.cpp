/*
 * Reads the settings file into a struct whose fields already hold their defaults, so whatever is
 * missing or unusable simply leaves its field alone. Load picks the file and reads its text,
 * FromJsonText parses it, and Read copies one key at a time. Problems are logged and not thrown,
 * so the caller gets a usable struct even without a file.
 */
#include "game/services/ServicesSettings.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace {

// Holds the path set by UseFile, empty until then. It is returned by reference so that UseFile can
// assign to it, and as a local static it is built on first use, whatever the order of other static
// objects.
std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}

// Copies one key into its field, whose type decides what is accepted. For the int
// messagesWaitSeconds, 3000000000 lies above the maximum of 2147483647 and keeps the default,
// while 20.7 passes the range test and is cut to 20.
template <class T>
void Read(const nlohmann::json& section, const char* key, T& field) {
    // This also covers a section that isn't an object, such as "ads": 5, because contains is then
    // false for any key.
    if (!section.contains(key)) return;
    const nlohmann::json& value = section[key];
    // A number beyond what the setting holds keeps the default (casting it would be undefined).
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (value.is_number() && (value.get<double>() < double(std::numeric_limits<T>::min()) ||
                                  value.get<double>() > double(std::numeric_limits<T>::max()))) {
            engine::Log::Warning("Services settings: \"{}\" is out of range; the default stays", key);
            return;
        }
    }
    // A value of the wrong type keeps this setting's default, not the ones read after it.
    try {
        field = value.get<T>();
    } catch (const nlohmann::json::type_error&) {
        engine::Log::Warning("Services settings: \"{}\" is not a {}; the default stays", key,
                             std::is_same_v<T, std::string> ? "text" : std::is_same_v<T, bool> ? "true or false" : "number");
    }
}

}  // namespace

ServicesSettings ServicesSettings::FromJsonText(const std::string& text) {
    ServicesSettings settings;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so it takes the same path as a valid array or number.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Warning("Services settings are not a JSON object; using the defaults");
        return settings;
    }
    try {
        const nlohmann::json ads = root.value("ads", nlohmann::json::object());
        Read(ads, "fillRate", settings.fillRate);
        Read(ads, "failureRate", settings.failureRate);
        Read(ads, "loadDelaySeconds", settings.loadDelaySeconds);
        Read(ads, "rewardedVideoSeconds", settings.rewardedVideoSeconds);
        Read(ads, "interstitialUnit", settings.interstitialUnit);
        Read(ads, "rewardedVideoUnit", settings.rewardedVideoUnit);
        Read(ads, "bannerUnit", settings.bannerUnit);
        const nlohmann::json links = root.value("links", nlohmann::json::object());
        Read(links, "rate", settings.rateUrl);
        Read(links, "facebook", settings.facebookUrl);
        Read(links, "instagram", settings.instagramUrl);
        Read(links, "twitter", settings.twitterUrl);
        Read(links, "youtube", settings.youtubeUrl);
        Read(links, "privacy", settings.privacyUrl);
        Read(links, "moreGames", settings.moreGamesUrl);
        Read(root, "urlCountry", settings.urlCountry);
        Read(root, "servicesUrl", settings.servicesUrl);
        Read(root, "appId", settings.appId);
        Read(root, "leaderboardId", settings.leaderboardId);
        Read(root, "messagesWaitSeconds", settings.messagesWaitSeconds);
        Read(root, "notificationsAllowed", settings.notificationsAllowed);
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Warning("Services settings: {}", error.what());
    }
    return settings;
}

void ServicesSettings::UseFile(const std::filesystem::path& file) { ChosenFile() = file; }

// UseFile has to come before this call to matter: the result is a plain struct, and one loaded
// earlier doesn't change.
ServicesSettings ServicesSettings::Load() {
    return Load(ChosenFile().empty() ? engine::Resources::DataRoot() / kDefaultFile : ChosenFile());
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("Services settings: cannot read {}; using the defaults", file.string());
        return {};
    }
    std::stringstream text;
    // An empty file leaves the text empty, which FromJsonText reports as not being an object
    // before it returns the defaults.
    text << in.rdbuf();
    return FromJsonText(text.str());
}
