#pragma once
#include <string>

#include "engine/platform/Application.h"

// Whether the online services can run on this install, as the platform's check reports it:
// they need a backend address the game may speak to.
enum class DependencyStatus { Unavailable, Available, UnavailableDisabled, UnavailableInvalid };

inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::Unavailable: break;
    }
    return "Unavailable";
}

// The check itself: no address turns the services off, an address that is not http(s) is invalid.
inline DependencyStatus CheckDependencies(const std::string& servicesUrl) {
    if (servicesUrl.empty()) return DependencyStatus::UnavailableDisabled;
    if (!engine::Application::IsWebAddress(servicesUrl)) return DependencyStatus::UnavailableInvalid;
    return DependencyStatus::Available;
}
