#pragma once
#include <string>
#include <utility>
#include <vector>

// How one asynchronous step of the online services ended (a fetch, a subscription, a sign-in),
// with the errors it met. A messaging error carries the name of its code.
struct ServiceTask {
    enum class End { Canceled, Faulted, Completed };
    struct Error {
        std::string codeName;  // set for messaging errors only
        std::string text;
    };

    End end = End::Completed;
    std::vector<Error> errors;

    static ServiceTask Completed() { return {}; }
    static ServiceTask Canceled() { return {End::Canceled, {}}; }
    static ServiceTask Faulted(std::string text, std::string codeName = {}) {
        return {End::Faulted, {Error{std::move(codeName), std::move(text)}}};
    }
    bool IsCompleted() const { return end == End::Completed; }
};
