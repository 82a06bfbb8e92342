/*
 * Turns the stored JSON of opponent names into typed lists. Load fetches the JSON and hands it to
 * FromJson, which runs one shared template over the six fields; the template gets the country
 * type, the number of countries and a code lookup from its caller. A fault does not end the
 * reading: faults gather in one error list, which Load logs once the record is built.
 */
#include "game/online/UserInforResources.h"

#include <optional>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace {

template <class Property, class CountryType, class FromCode>
std::vector<Property> ReadNames(const nlohmann::ordered_json& json, const char* field, int countryCount,
                                FromCode fromCode, std::vector<std::string>& errors) {
    std::vector<Property> names;
    // A missing or mistyped field costs this list alone: it comes back empty with one error, and
    // the caller goes on with the next field.
    if (!json.contains(field) || !json[field].is_array()) {
        errors.push_back(std::string(field) + ": needs a list");
        return names;
    }
    const auto& list = json[field];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = std::string(field) + "[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        if (!entry.is_object() || !entry.contains("userName") || !entry["userName"].is_string() ||
            entry["userName"].get<std::string>().empty()) {
            errors.push_back(place + ".userName: needs a name");
            continue;
        }
        std::optional<CountryType> country;
        // A missing country becomes a JSON null, which fits neither form below and is reported as
        // "unknown country null".
        const auto& code = entry.contains("userCountry") ? entry["userCountry"] : nlohmann::ordered_json();
        if (code.is_string()) country = fromCode(code.get<std::string>());
        // The upper bound is exclusive: with a countryCount of 5, the number 4 is cast and 5 is
        // left to the error below.
        if (code.is_number_integer() && code.get<int>() >= 0 && code.get<int>() < countryCount) {
            country = static_cast<CountryType>(code.get<int>());
        }
        if (!country) {
            errors.push_back(place + ".userCountry: unknown country " + code.dump());
            continue;
        }
        names.push_back(Property{entry["userName"].get<std::string>(), *country});
    }
    return names;
}

std::vector<UserProperty> ReadNational(const nlohmann::ordered_json& json, const char* field,
                                       std::vector<std::string>& errors) {
    // The count is taken from the code table, so whole numbers are accepted just as far as the
    // table has codes.
    return ReadNames<UserProperty, Country>(json, field, static_cast<int>(kCountryCodes.size()),
                                            [](std::string_view code) { return CountryFromCode(code); }, errors);
}

}  // namespace

UserInforResources UserInforResources::FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors) {
    UserInforResources resources;
    if (!json.is_object()) {
        errors.push_back("must be an object");
        return resources;
    }
    resources.listUserUS = ReadNational(json, "listUserUS", errors);
    resources.listUserJapan = ReadNational(json, "listUserJapan", errors);
    resources.listUserKorea = ReadNational(json, "listUserKorea", errors);
    resources.listUserGermany = ReadNational(json, "listUserGermany", errors);
    resources.listUserRussia = ReadNational(json, "listUserRussia", errors);
    resources.listUserGlobal = ReadNames<UserPropertyGlobal, CountryGlobal>(
        json, "listUserGlobal", kCountryGlobalCount, [](std::string_view code) { return CountryGlobalFromCode(code); },
        errors);
    return resources;
}

std::shared_ptr<const UserInforResources> UserInforResources::Load(std::string_view path) {
    std::vector<std::string> errors;
    // Faulty data still gives a non-null record, if need be with empty lists, so the result can be
    // read without a null test.
    auto resources = std::make_shared<const UserInforResources>(FromJson(engine::Resources::LoadJson(path), errors));
    for (const std::string& error : errors) engine::Log::Error("{}: {}", path, error);
    return resources;
}
