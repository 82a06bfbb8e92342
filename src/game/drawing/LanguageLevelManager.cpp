/*
 * Looks up the localisation term for an English keyword in a table that is either handed to the
 * constructor or loaded when the component awakes.
 */
#include "game/drawing/LanguageLevelManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"

using engine::InstancePolicy;
using engine::SingleInstance;

LanguageLevelManager::LanguageLevelManager(std::shared_ptr<const LanguageLevelResources> table)
    : resources(std::move(table)) {}

LanguageLevelManager* LanguageLevelManager::instance() { return SingleInstance<LanguageLevelManager>::Get(); }

void LanguageLevelManager::Awake() {
    SingleInstance<LanguageLevelManager>::Register(this, InstancePolicy::LatestWins);
    if (!resources) resources = LanguageLevelResources::Load();
}

void LanguageLevelManager::OnDestroy() { SingleInstance<LanguageLevelManager>::Unregister(this); }

std::string LanguageLevelManager::FindTerms(const std::string& keyword) const {
    if (resources) {
        for (const LanguageLevel& level : resources->listLanguageLevels) {
            if (level.keyword == keyword) return level.terms;
        }
    }
    // Reached both when there is no table and when no entry matches, so the caller gets empty text
    // either way.
    engine::Log::Error("Error : No think level language with keyword {}", keyword);
    return {};
}

void LanguageLevelManager::WriteState(nlohmann::json& out) const {
    // Writes the number of entries, so a missing table and an empty one both show as 0.
    out["resources"] = resources ? resources->listLanguageLevels.size() : 0;
}
