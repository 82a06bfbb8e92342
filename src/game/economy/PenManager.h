#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenResources.h"

// Joins the stored pen states with the pen list and applies the chosen pen to drawing.
// The newest one replaces the old one (destroying its object) and survives scene loads.
class PenManager : public engine::Component {
public:
    static constexpr std::int64_t kUnlockPrice = 500;

    explicit PenManager(std::shared_ptr<PenResources> resources = nullptr);

    std::shared_ptr<PenResources> penResources;
    std::vector<std::shared_ptr<PenItem>> listPens;  // the same items as penResources
    std::shared_ptr<DataOfUser> dataOfUser;          // the live profile, shared with DataUser

    static PenManager* instance();

    // Copies the stored pen states onto the pens, by position. Pens the profile does not know
    // yet get their new-player state; stored entries beyond the pen list are kept untouched.
    void Load();
    // Applies the pen in use (pen 0 when the profile names no pen).
    void LoadPen();
    // Makes the pen the pen in use; does not store the choice.
    void ShowPenEffect(PenItem& i);
    // Spends 500 coins on a random locked coin pen, or pulses the coin counter when short.
    void UnlockRandomPen();
    // Unlocks a given pen the player watched a video for and makes it the chosen pen; both
    // are stored at once.
    void UnlockByVideo(PenItem& pen);
    // Writes the live profile (pen flags and the pen in use with it).
    void SaveProfile() const;
    PenItem* FindPen(std::int32_t id) const;

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void ApplyToDrawing(const PenItem& pen, bool toBotDrawings) const;
    void CopyPensToProfile();
    void PulseCoinCounter() const;
};
