/*
 * Looks a client's address up in a fixed table and writes the answer found as JSON.
 */
#include "server/CountryLookupService.h"

#include <nlohmann/json.hpp>

namespace server {

CountryLookupService::CountryLookupService(CountryAnswer fallback, std::map<std::string, CountryAnswer> byAddress)
    : fallback_(std::move(fallback)), byAddress_(std::move(byAddress)) {}

// Addresses match as exact text. The reference points into this service and lives no longer than
// it.
const CountryAnswer& CountryLookupService::Answer(const std::string& clientAddress) const {
    auto it = byAddress_.find(clientAddress);
    return it != byAddress_.end() ? it->second : fallback_;
}

std::string CountryLookupService::AnswerBody(const CountryAnswer& answer) {
    return nlohmann::json{{"country", answer.country}, {"countryCode", answer.countryCode}}.dump();
}

}  // namespace server
