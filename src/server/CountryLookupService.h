#pragma once

#include <map>
#include <string>

#include "server/CountryAnswer.h"

namespace server {

// The stand-in for the IP geolocation service: a fixed answer per client
// address, and one answer for every other address.
class CountryLookupService {
public:
    CountryLookupService(CountryAnswer fallback, std::map<std::string, CountryAnswer> byAddress);

    const CountryAnswer& Answer(const std::string& clientAddress) const;

    // {"country": ..., "countryCode": ...}
    static std::string AnswerBody(const CountryAnswer& answer);

private:
    CountryAnswer fallback_;
    std::map<std::string, CountryAnswer> byAddress_;
};

}  // namespace server
