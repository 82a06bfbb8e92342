/*
 * Builds the entries of an Online game and offers them through a registry and the OnlineEntries
 * slot. Awake registers and loads the name lists; Start then loads the flags, fills the player's
 * entry and draws the bosses. The flags have to come first, because both kinds of entry look
 * theirs up in listFlag. A controller that could not register skips Start and the clean-up, so it
 * leaves the registered one's slot alone.
 */
#include "game/online/UsersController.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Random.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "game/online/GetCountryCode.h"

namespace {

using Registry = engine::SingleInstance<UsersController>;

// A position drawn uniformly in a list that is not empty.
template <class List>
const auto& Draw(const List& list) {
    // The upper bound is the list's size, so the draw relies on Range leaving that bound out.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// A name from one record and a country from another, both drawn in the same list.
template <class List, class CodeOf>
bool DrawFrom(const List& list, CodeOf codeOf, Users& boss) {
    // An empty list leaves the boss untouched, and the false result lets DrawBoss turn to another
    // list.
    if (list.empty()) return false;
    boss.nameUser = Draw(list).userName;
    boss.countryCode = std::string(codeOf(Draw(list).userCountry));
    return true;
}

std::string PlayerName() {
    // A name held by the GameHandler goes before the stored user's; with neither, the entry gets
    // an empty name.
    if (GameHandler* handler = GameHandler::instance(); handler && !handler->playerName.text().empty()) {
        return handler->playerName.text();
    }
    PenManager* pens = PenManager::instance();
    return pens && pens->dataOfUser ? pens->dataOfUser->name : std::string();
}

}  // namespace

UsersController* UsersController::instance() { return Registry::Get(); }

void UsersController::Awake() {
    if (!Registry::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    ComponentSlot<OnlineEntries>::Register(this, *this);
    Load();
}

void UsersController::Start() {
    if (!registered_) return;
    CreateListFlag();
    CreatePlayer();
    CreateBoss();
}

void UsersController::OnDestroy() {
    if (!registered_) return;
    ComponentSlot<OnlineEntries>::Unregister(this);
    Registry::Unregister(this);
}

void UsersController::Load() {
    if (!userInforResources) userInforResources = UserInforResources::Load();
    listUserUS = userInforResources->listUserUS;
    listUserJapan = userInforResources->listUserJapan;
    listUserKorea = userInforResources->listUserKorea;
    listUserGermany = userInforResources->listUserGermany;
    listUserRussia = userInforResources->listUserRussia;
    listUserGlobal = userInforResources->listUserGlobal;
}

void UsersController::CreateListFlag() {
    if (!flagResources) flagResources = FlagResources::Load();
    listFlag = flagResources->listFlag;
}

const FlagPicture* UsersController::FindFlag(std::string_view name) const {
    return FlagResources::FindIn(listFlag, name);
}

void UsersController::CreatePlayer() {
    player->nameUser = PlayerName();
    // Three outcomes are told apart: no code while the lookup waits, an empty code, which takes
    // the default flag, and a real code. The entry's countryCode is empty in the first two.
    const std::optional<std::string> code = GetCountryCode::KnownCountryCode();
    player->countryCode = code.value_or(std::string());
    player->score = 0;
    player->isPlayer = true;
    // While the lookup still waits there is no code at all, and no flag.
    const FlagPicture* flag = !code ? nullptr : FindFlag(code->empty() ? FlagResources::kDefaultFlag : *code);
    // The picture is copied, so the entry, which is shared with other screens, does not depend on
    // listFlag staying alive.
    if (flag) player->flag = *flag;
    player->Init();
}

void UsersController::DrawBoss(Users& boss) const {
    auto national = [](Country country) { return CountryCode(country); };
    auto global = [](CountryGlobal country) { return CountryGlobalCode(country); };
    // A value of 0.5 draws from a national list; 0.9 goes straight to the world list.
    if (engine::Random::Value() <= 0.8f) {
        const std::vector<UserProperty>* lists[] = {&listUserUS, &listUserJapan, &listUserKorea, &listUserGermany,
                                                    &listUserRussia};
        // The bound 5 has to match the number of lists above. An empty national list falls through
        // to the world list, and if that is empty too the boss keeps the name and code it had.
        if (DrawFrom(*lists[engine::Random::Range(0, 5)], national, boss)) return;
    }
    DrawFrom(listUserGlobal, global, boss);
}

void UsersController::CreateBoss() {
    // Fills the entries already in listBoss and makes none, so the list's length sets the number
    // of bosses and its pointers must not be null.
    for (auto& boss : listBoss) {
        DrawBoss(*boss);
        boss->score = 0;
        if (const FlagPicture* flag = FindFlag(boss->countryCode)) boss->flag = *flag;
        boss->Init();
    }
}

void UsersController::WriteState(nlohmann::json& out) const {
    out["player"] = player->State();
    nlohmann::json bosses = nlohmann::json::array();
    for (const auto& boss : listBoss) bosses.push_back(boss->State());
    out["listBoss"] = bosses;
    out["listFlag"] = listFlag.size();
}
