/*
 * Drives a panel with two views, a sign-in step and a score board, of which ShowView turns on one
 * and turns off the other. OpenSignIn and OpenBoard put the panel up in a known state, while the
 * answers that come later, ShowTop and ShowRank, are dropped if the panel is no longer shown. A
 * tap on the sign-in button goes to ServiceControl, which calls back into ShowSigningIn and then
 * into OpenBoard or ShowSignInFailed. The player's rank is kept so that its line can be written
 * again after a language change.
 */
#include "game/services/PanelLeaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "game/core/ComponentSlot.h"
#include "game/online/FlagResources.h"
#include "game/services/ServiceControl.h"

namespace {

constexpr const char* kPlaceholder = "[...]";

// Replaces the first placeholder only; a translation without one comes back unchanged and the
// value is not shown. The template "Rank [...]" with the value "#3 / 120" gives "Rank #3 / 120".
std::string WithValue(const std::string& term, const std::string& value) {
    std::string text = engine::Localization::GetTranslation(term);
    const auto at = text.find(kPlaceholder);
    if (at != std::string::npos) text.replace(at, std::string(kPlaceholder).size(), value);
    return text;
}

}  // namespace

void PanelLeaderboard::FillLeaderboardRole() { ComponentSlot<PanelLeaderboard>::Register(this, *this); }

void PanelLeaderboard::OnDestroy() { ComponentSlot<PanelLeaderboard>::Unregister(this); }

void PanelLeaderboard::Open() {
    // Going from the sign-in step to the board must only switch views, so a panel that is already
    // up is not opened a second time.
    if (!IsShown()) OpenPanel();
}

void PanelLeaderboard::ShowView(bool board) {
    if (signInView) signInView->SetActive(!board);
    if (boardView) boardView->SetActive(board);
}

void PanelLeaderboard::OpenSignIn() {
    signingIn_ = false;
    Open();
    ShowView(false);
    if (signInMessage) signInMessage->SetTerm("UI_SignInMessage");
    if (signInButton) signInButton->SetActive(true);
}

void PanelLeaderboard::ShowSigningIn() {
    signingIn_ = true;
    if (signInMessage) signInMessage->SetTerm("UI_SigningIn");
    if (signInButton) signInButton->SetActive(false);
}

void PanelLeaderboard::ShowSignInFailed() {
    signingIn_ = false;
    if (signInMessage) signInMessage->SetTerm("UI_SignInFailed");
    if (signInButton) signInButton->SetActive(true);
}

void PanelLeaderboard::OnSignInClick() {
    // The flag is set by ShowSigningIn, which ServiceControl calls back, so a second tap during an
    // attempt starts no second sign-in.
    if (signingIn_) return;
    if (ServiceControl* control = ServiceControl::Instance()) control->SignInInteractive();
}

void PanelLeaderboard::OpenBoard() {
    signingIn_ = false;
    Open();
    ShowView(true);
    // Rows filled at an earlier opening would otherwise show old scores under the loading notice.
    for (Row& row : rows) {
        if (row.root) row.root->SetActive(false);
    }
    entriesShown_ = 0;
    rank_.reset();
    if (myRank) myRank->text.clear();
    ShowStatus("UI_LeaderboardLoading");
}

void PanelLeaderboard::ShowStatus(const std::string& term) {
    if (!boardStatus) return;
    boardStatus->gameObject().SetActive(!term.empty());
    if (!term.empty()) boardStatus->SetTerm(term);
}

void PanelLeaderboard::FillRow(Row& row, const LeaderboardAnswer::Entry& entry) {
    if (!flags_) flags_ = FlagResources::Load();
    if (row.rank) row.rank->text = std::to_string(entry.rank);
    if (row.name) row.name->text = entry.name;
    if (row.score) row.score->text = std::to_string(entry.score);
    // An entry without a country and one whose country has no picture both end with the default
    // flag; if that is missing too, the row keeps the sprite it had.
    const FlagPicture* flag = flags_->Find(entry.country.empty() ? FlagResources::kDefaultFlag : entry.country);
    if (!flag) flag = flags_->Find(FlagResources::kDefaultFlag);
    if (row.flag && flag) row.flag->sprite = flag->image;
    if (row.root) row.root->SetActive(true);
}

void PanelLeaderboard::ShowTop(const std::optional<LeaderboardAnswer::Top>& top) {
    if (!IsShown()) return;
    if (!top) {
        ShowStatus("UI_LeaderboardOffline");
        return;
    }
    // With 10 rows and 7 entries, rows 0 to 6 are filled and 7 to 9 hidden; with 12 entries the
    // last two are left out.
    entriesShown_ = std::min(rows.size(), top->entries.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < entriesShown_) FillRow(rows[i], top->entries[i]);
        else if (rows[i].root) rows[i].root->SetActive(false);
    }
    ShowStatus(entriesShown_ == 0 ? "UI_LeaderboardEmpty" : "");
}

void PanelLeaderboard::ShowRank(const std::optional<LeaderboardAnswer::Rank>& rank) {
    if (!IsShown()) return;
    rank_ = rank;
    WriteRank();
}

void PanelLeaderboard::WriteRank() {
    // Remembers which language state the line was written in; LateUpdate compares it with the
    // current count.
    rankLanguage_ = engine::Localization::ChangeCount();
    if (!myRank) return;
    if (!rank_) {
        // A rank of 0 is an answer too: the player has no place on the board yet. Rank 5 of 320
        // puts "#5 / 320" into the template.
        myRank->text.clear();
    } else if (rank_->rank == 0) {
        myRank->text = engine::Localization::GetTranslation("UI_NoRankYet");
    } else {
        myRank->text = WithValue("UI_YourRank", "#" + std::to_string(rank_->rank) + " / " + std::to_string(rank_->total));
    }
}

void PanelLeaderboard::LateUpdate() {
    // The rank line is made from a translated template: made again in a new language.
    if (rank_ && rankLanguage_ != engine::Localization::ChangeCount()) WriteRank();
}

void PanelLeaderboard::OnClose() { ClosePanel(); }

void PanelLeaderboard::WriteState(nlohmann::json& out) const {
    AnimatedPanel::WriteState(out);
    out["view"] = boardView && boardView->activeSelf() ? "board" : "signIn";
    out["signingIn"] = signingIn_;
    out["entries"] = entriesShown_;
    out["rank"] = rank_ ? rank_->rank : 0;
    out["total"] = rank_ ? rank_->total : 0;
}
