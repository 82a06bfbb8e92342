#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/OnlineEntries.h"
#include "game/online/FlagResources.h"
#include "game/online/UserInforResources.h"
#include "game/online/Users.h"

// The Online game's roster: the player's entry with the player's country, and the bosses' with
// names and countries drawn from the stored name lists (four in five from the national lists).
// The first one created is registered.
class UsersController : public engine::Component, public OnlineEntries {
public:
    // Scene data; read from the data folder when the scene has not set them.
    std::shared_ptr<const FlagResources> flagResources;
    std::shared_ptr<const UserInforResources> userInforResources;

    std::vector<FlagPicture> listFlag;
    std::vector<UserProperty> listUserUS, listUserJapan, listUserKorea, listUserGermany, listUserRussia;
    std::vector<UserPropertyGlobal> listUserGlobal;
    std::shared_ptr<Users> player = std::make_shared<Users>();
    std::vector<std::shared_ptr<Users>> listBoss;

    static UsersController* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Load();
    void CreateListFlag();
    void CreatePlayer();
    void CreateBoss();

    // OnlineEntries.
    std::shared_ptr<Users> PlayerEntry() const override { return player; }
    std::vector<std::shared_ptr<Users>> BossEntries() const override { return listBoss; }

    std::string TypeName() const override { return "UsersController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    const FlagPicture* FindFlag(std::string_view name) const;
    void DrawBoss(Users& boss) const;

    bool registered_ = false;
};
