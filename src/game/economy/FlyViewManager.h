#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vec3.h"
#include "game/economy/ObjFly.h"
#include "game/economy/ObjectFlyType.h"
#include "game/economy/RewardFlyIn.h"

// Delivers coins and hints as a spray of icons that scatter and fly into the counter; each icon
// adds its share to the profile as it lands and pulses the counter label. At most ten icons a
// batch: an amount up to 10 flies as icons worth 1, a larger one as nine equal shares and a
// tenth with the remainder. The latest manager created fills the RewardFlyIn role.
class FlyViewManager : public engine::Component, public RewardFlyIn {
public:
    static constexpr int kMostIcons = 10;
    static constexpr float kSpawnGap = 0.03f;
    static constexpr float kScatter = 7.5f;
    static constexpr float kScatterSeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.5f;
    // Icons fly over the play screen's world objects.
    static constexpr int kIconSortingOrder = 500;
    // On a canvas layer: an icon's size, and the reference pixels of one world unit.
    static constexpr float kCanvasIconSize = 96;
    static constexpr float kReferencePixelsPerUnit = 100;

    std::shared_ptr<const engine::Template> coinFlyObj;
    std::shared_ptr<const engine::Template> hintFlyObj;
    std::shared_ptr<const engine::Template> experienceFlyObj;
    engine::Ref<engine::GameObject> targetTrans;
    engine::Ref<engine::Component> storeSth;
    engine::Ref<engine::GameObject> flyObjParent;
    engine::Ref<engine::GameObject> storeObjParent;
    engine::Vec3 originalStoreParentPosition{};
    std::vector<engine::Ref<ObjFly>> listFlyObj;
    double coinFake = 0;

    static FlyViewManager* instance();
    // Icons on a canvas above the screen's own one, where positions are screen pixels (a
    // screen whose counters are on its canvas): the icons are canvas images under `layer`, the
    // scatter keeps its size in reference pixels and the curves swing round the screen's middle.
    void FlyOnCanvas(engine::Transform& layer);
    // An icon template drawing the coin or hint picture of data/UI/FlyIn.
    static std::shared_ptr<const engine::Template> IconTemplate(ObjectFlyType type);
    // The same icon as a canvas image, for a canvas layer.
    static std::shared_ptr<const engine::Template> CanvasIconTemplate(ObjectFlyType type);
    // The shares an amount flies as, in spawn order.
    static std::vector<double> Shares(double totalValue);

    void Collect(double n, engine::Vec3 position, ObjectFlyType objectFlyType, std::function<void()> callBack) override;
    void CollectInCenter(double n, ObjectFlyType type, std::function<void()> callBack) override;
    void CollectFromMousePosition(double n, ObjectFlyType type, std::function<void()> callBack);
    // Icons from the middle of the screen for an amount the profile holds already (paid and
    // saved at once, so that closing the game on the way loses nothing): they fly, pulse the
    // counter and count up the result screen's coin label, and grant nothing more.
    void ShowPaidInCenter(double n, ObjectFlyType type, std::function<void()> callBack);

    void SetTargetTran(engine::Transform* trans) override;
    void StoreSth(engine::Component* counterLabel) override { storeSth = engine::Ref<engine::Component>(counterLabel); }
    void FlyObjParent(engine::Transform* parent) override;
    void StoreObjParent(engine::GameObject* panel) { storeObjParent = engine::Ref<engine::GameObject>(panel); }
    engine::Transform& OwnTransform() override { return transform(); }

    ObjFly* GenerateFlyObj(engine::Vec3 position, ObjectFlyType flyType);
    void ZoomIcon();
    void AddFlyObjToList(ObjFly* obj);
    void RemoveFlyObjToList(ObjFly* obj);
    void OnReceive(double landed) { coinFake -= landed; }
    // Coins won in Chapter mode or on the Online result screen, for the win popup's counter
    // ("On_Coin_Changed_At_GameOver"): by the landing icons and by the gift panels.
    static void AnnounceCoinsWon(std::int64_t coins);

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    // Whether a landing icon adds its share to the profile.
    enum class Grant { OnLanding, PaidAlready };

    engine::Vec3 CentreOfScreen() const;
    engine::Routine IECollectMore(double totalValue, engine::Vec3 position, ObjectFlyType type,
                                  std::function<void()> callBack, Grant grant);
    engine::Routine IECollectOne(double n, engine::Vec3 position, int index, ObjectFlyType flyType, Grant grant);
    engine::Routine IERestoreStorePanel();
    void Land(ObjFly* icon, double n, ObjectFlyType flyType, Grant grant);
    // Screen pixels per world unit on a canvas layer, 1 in the world.
    float UnitSize() const;

    bool onCanvas_ = false;
};
