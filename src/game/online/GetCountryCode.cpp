/*
 * Settles the player's country code from the stored preference or, failing that, from one web
 * request. GetCountryData begins the work and OnAnswer ends it, setting both the stored value and
 * countryCode. The field has three states: none before a result, empty after a failed lookup, and
 * a code on success.
 */
#include "game/online/GetCountryCode.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/online/CountryData.h"
#include "game/services/ServicesSettings.h"

using Registry = engine::SingleInstance<GetCountryCode>;

GetCountryCode* GetCountryCode::instance() { return Registry::Get(); }

void GetCountryCode::Awake() {
    Registry::Register(this, engine::InstancePolicy::FirstWins);
    // An address set on the component wins; the settings fill in only an empty one.
    if (urlCountry.empty()) urlCountry = ServicesSettings::Load().urlCountry;
}

void GetCountryCode::OnDestroy() {
    // The request id means something only while waiting_ is set, so a finished request is not
    // cancelled.
    if (waiting_) engine::WebClient::Shared().Cancel(request_);
    Registry::Unregister(this);
}

std::string GetCountryCode::GetCountryCodeFromPlayerPref() {
    return engine::PlayerPrefs::GetString(CountryCodeDataKey, "");
}

std::optional<std::string> GetCountryCode::KnownCountryCode() {
    // A live component answers even when its code is still none, so a caller can tell a pending
    // lookup from a failed one.
    if (GetCountryCode* lookup = instance()) return lookup->countryCode;
    const std::string stored = GetCountryCodeFromPlayerPref();
    return CountryData::IsCountryCode(stored) ? stored : std::string();
}

void GetCountryCode::Store(const std::string& code) { engine::PlayerPrefs::SetString(CountryCodeDataKey, code); }

void GetCountryCode::GetCountryData() {
    const std::string stored = GetCountryCodeFromPlayerPref();
    if (CountryData::IsCountryCode(stored)) {
        countryCode = stored;
        return;
    }
    // One request at a time: request_ holds a single id, and a second Send would overwrite the one
    // OnDestroy needs for cancelling.
    if (waiting_) return;
    // Trailing slashes go first, so "host" and "host//" both become "host/json/".
    std::string url = urlCountry;
    while (!url.empty() && url.back() == '/') url.pop_back();
    engine::WebRequest request;
    request.url = url + "/json/";
    request.timeout = kLookupTimeLimit;
    engine::Ref<GetCountryCode> self(this);
    waiting_ = true;
    request_ = engine::WebClient::Shared().Send(std::move(request), [self](engine::WebResponse response) {
        // The answer arrives later, so the component is reached through the reference and skipped
        // if that yields null.
        if (GetCountryCode* lookup = self.get()) lookup->OnAnswer(response);
    });
}

void GetCountryCode::OnAnswer(const engine::WebResponse& response) {
    waiting_ = false;
    std::optional<CountryData> data;
    if (response.statusCode == 200) data = CountryData::FromJsonText(response.body);
    // A 200 status is not enough: a body that does not parse or holds another kind of code falls
    // through to the failure path below.
    if (data && CountryData::IsCountryCode(data->countryCode)) {
        Store(data->countryCode);
        countryCode = data->countryCode;
        return;
    }
    if (!response.Answered()) {
        engine::Log::Warning("country lookup: no answer ({})", response.error);
    } else {
        engine::Log::Warning("country lookup: status {}, no country code of two capital letters", response.statusCode);
    }
    Store("");
    countryCode = std::string();
}

void GetCountryCode::WriteState(nlohmann::json& out) const {
    out["countryCode"] = countryCode ? nlohmann::json(*countryCode) : nlohmann::json();
    out["urlCountry"] = urlCountry;
    out["waiting"] = waiting_;
}
