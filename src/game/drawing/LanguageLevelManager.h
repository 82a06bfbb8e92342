#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/drawing/LanguageLevelResources.h"

// Names an English class name in the player's language: the keyword-to-term table. The latest
// one created is the registered instance.
class LanguageLevelManager : public engine::Component {
public:
    std::shared_ptr<const LanguageLevelResources> resources;

    explicit LanguageLevelManager(std::shared_ptr<const LanguageLevelResources> table = nullptr);

    static LanguageLevelManager* instance();

    // The term of the first entry whose keyword is exactly `keyword`; empty text (and a logged
    // error) when there is none.
    std::string FindTerms(const std::string& keyword) const;

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;
};
