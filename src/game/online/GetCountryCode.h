#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/WebClient.h"

// The player's country, found once by the lookup service from the player's address and kept
// under "CountryCodeDataKey". Only a code of two capital letters is kept; any other answer
// counts as a failed lookup and is tried again at the next start of the menu.
class GetCountryCode : public engine::Component {
public:
    static constexpr const char* CountryCodeDataKey = "CountryCodeDataKey";
    static constexpr std::chrono::milliseconds kLookupTimeLimit{5000};

    // None until the first lookup or read of this run.
    std::optional<std::string> countryCode;
    // The lookup service's address; "/json/" under it answers.
    std::string urlCountry;

    static GetCountryCode* instance();
    // The code the Online game gives the player: this run's lookup while the menu's component
    // lives, else the stored code; none while a lookup is still waiting.
    static std::optional<std::string> KnownCountryCode();

    // Takes the stored code, or asks the lookup service when none is stored.
    void GetCountryData();
    static std::string GetCountryCodeFromPlayerPref();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GetCountryCode"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void OnAnswer(const engine::WebResponse& response);
    static void Store(const std::string& code);

    engine::WebRequestId request_ = 0;
    bool waiting_ = false;
};
