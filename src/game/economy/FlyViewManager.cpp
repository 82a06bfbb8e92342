/*
 * An amount enters through Collect or ShowPaidInCenter and becomes one batch routine, which starts
 * a further routine for each share. Each of those creates an icon, scatters it, flies it to
 * targetTrans and ends in Land, the one place here that credits the profile, pulses the label and
 * takes the icon off listFlyObj. That list is shared by all batches: it decides when a batch calls
 * back and when the store panel is lowered and raised again. Target, label and parents are read
 * while icons are under way, so they should be set before an amount is sent.
 */
#include "game/economy/FlyViewManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/ComponentSlot.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameHandler.h"
#include "game/core/SectionSettings.h"
#include "game/economy/PenManager.h"

using engine::Vec3;

namespace {

const char* IconName(ObjectFlyType type) {
    switch (type) {
        case ObjectFlyType::Coin: return "CoinFly";
        case ObjectFlyType::Hint: return "HintFly";
        case ObjectFlyType::Experience: return "ExperienceFly";
    }
    // Reached only by a value outside the three cases, which then counts as a coin.
    return "CoinFly";
}

const char* IconSprite(ObjectFlyType type) {
    switch (type) {
        case ObjectFlyType::Coin: return "UI/coin";
        case ObjectFlyType::Hint: return "UI/FlyIn/hint";
        case ObjectFlyType::Experience: return "UI/FlyIn/experience";
    }
    return "UI/coin";
}

}  // namespace

FlyViewManager* FlyViewManager::instance() { return engine::SingleInstance<FlyViewManager>::Get(); }

void FlyViewManager::Awake() {
    engine::SingleInstance<FlyViewManager>::Register(this, engine::InstancePolicy::LatestWins);
    ComponentSlot<RewardFlyIn>::Register(this, *this);
    // A template that is already set is kept, so one assigned earlier, also by FlyOnCanvas, is not
    // replaced by the world version.
    if (!coinFlyObj) coinFlyObj = IconTemplate(ObjectFlyType::Coin);
    if (!hintFlyObj) hintFlyObj = IconTemplate(ObjectFlyType::Hint);
    if (!experienceFlyObj) experienceFlyObj = IconTemplate(ObjectFlyType::Experience);
}

void FlyViewManager::OnDestroy() {
    engine::SingleInstance<FlyViewManager>::Unregister(this);
    ComponentSlot<RewardFlyIn>::Unregister(this);
}

std::shared_ptr<const engine::Template> FlyViewManager::IconTemplate(ObjectFlyType type) {
    return engine::Template::Make(IconName(type), [type](engine::GameObject& root) {
        auto* picture = root.AddComponent<engine::SpriteRenderer>();
        picture->sprite = IconSprite(type);
        picture->sortingOrder = kIconSortingOrder;
        root.AddComponent<ObjFly>();
    });
}

std::shared_ptr<const engine::Template> FlyViewManager::CanvasIconTemplate(ObjectFlyType type) {
    return engine::Template::Make(IconName(type), [type](engine::GameObject& root) {
        root.transform().SetSizeDelta({kCanvasIconSize, kCanvasIconSize});
        auto* picture = root.AddComponent<engine::Image>();
        picture->sprite = IconSprite(type);
        picture->raycastTarget = false;
        root.AddComponent<ObjFly>();
    });
}

// The switch goes one way: no method sets onCanvas_ back to false. It replaces all three
// templates, including ones set from outside, and affects only icons created afterwards.
void FlyViewManager::FlyOnCanvas(engine::Transform& layer) {
    onCanvas_ = true;
    FlyObjParent(&layer);
    coinFlyObj = CanvasIconTemplate(ObjectFlyType::Coin);
    hintFlyObj = CanvasIconTemplate(ObjectFlyType::Hint);
    experienceFlyObj = CanvasIconTemplate(ObjectFlyType::Experience);
}

// With a canvas scale factor of 0.5 one unit is 100 * 0.5 = 50 pixels, so the scatter of 7.5 units
// reaches 375 pixels to each side.
float FlyViewManager::UnitSize() const {
    if (!onCanvas_ || !flyObjParent) return 1;
    const engine::Canvas* canvas = flyObjParent->GetComponentInParent<engine::Canvas>();
    return kReferencePixelsPerUnit * (canvas ? canvas->scaleFactor() : 1);
}

std::vector<double> FlyViewManager::Shares(double totalValue) {
    std::vector<double> shares;
    if (totalValue <= kMostIcons) {
        for (int i = 0; i < totalValue; ++i) shares.push_back(1);
        return shares;
    }
    // For 37 the share is floor(3.7) = 3 and the remainder 37 - 30 = 7, giving nine icons of 3 and
    // a last one of 10. Putting the whole remainder on one icon keeps the sum equal to the amount.
    const double share = std::floor(totalValue / kMostIcons);
    const double remainder = totalValue - kMostIcons * share;
    shares.assign(kMostIcons - 1, share);
    shares.push_back(share + remainder);
    return shares;
}

void FlyViewManager::Collect(double n, Vec3 position, ObjectFlyType objectFlyType, std::function<void()> callBack) {
    // The full amount is added at once, whatever its type, and OnReceive takes each share off as
    // it lands, so coinFake is what is still on its way. For 37 it falls by 3 nine times, to 10,
    // and then to 0.
    coinFake += n;
    StartRoutine(IECollectMore(n, position, objectFlyType, std::move(callBack), Grant::OnLanding));
}

Vec3 FlyViewManager::CentreOfScreen() const {
    // A canvas layer places icons in screen pixels, so the point is used as it is; in the world it
    // goes through the main camera, and without one the origin is used.
    const Vec3 centre{engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.5f, 0};
    if (onCanvas_) return centre;
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(centre) : Vec3{};
}

void FlyViewManager::CollectInCenter(double n, ObjectFlyType type, std::function<void()> callBack) {
    // With an amount of 0 nothing starts, so callBack is not called either.
    if (n == 0) return;
    Collect(n, CentreOfScreen(), type, std::move(callBack));
}

void FlyViewManager::ShowPaidInCenter(double n, ObjectFlyType type, std::function<void()> callBack) {
    if (n == 0) return;
    // Goes round Collect so that coinFake stays as it is: Land calls OnReceive only for
    // Grant::OnLanding, and an amount added here would never be taken off again.
    StartRoutine(IECollectMore(n, CentreOfScreen(), type, std::move(callBack), Grant::PaidAlready));
}

void FlyViewManager::CollectFromMousePosition(double n, ObjectFlyType type, std::function<void()> callBack) {
    if (n == 0) return;
    const engine::Camera* camera = engine::Camera::main();
    const Vec3 pointer = engine::Input::mousePosition();
    Collect(n, camera ? camera->ScreenToWorldPoint(pointer) : pointer, type, std::move(callBack));
}

void FlyViewManager::SetTargetTran(engine::Transform* trans) {
    // Held as a Ref, so a target destroyed in mid-flight reads as none, which IECollectOne relies
    // on. Passing null clears the target.
    targetTrans = engine::Ref<engine::GameObject>(trans ? &trans->gameObject() : nullptr);
}

void FlyViewManager::FlyObjParent(engine::Transform* parent) {
    flyObjParent = engine::Ref<engine::GameObject>(parent ? &parent->gameObject() : nullptr);
}

engine::Routine FlyViewManager::IECollectMore(double totalValue, Vec3 position, ObjectFlyType type,
                                              std::function<void()> callBack, Grant grant) {
    const std::vector<double> shares = Shares(totalValue);
    // Small amounts number their icons from 0, split ones from 1: the curve sides follow.
    const int firstIndex = totalValue <= kMostIcons ? 0 : 1;
    // An amount of 4 gives its icons the indexes 0 to 3, while 37 gives them 1 to 10.
    for (size_t i = 0; i < shares.size(); ++i) {
        StartRoutine(IECollectOne(shares[i], position, firstIndex + static_cast<int>(i), type, grant));
        // The last of ten icons needs no gap after it. The nine gaps before it take 0.27 s, less
        // than the 0.5 s an icon spends scattering, so the first icons are still in the list when
        // the wait below begins.
        const bool lastSplitIcon = totalValue > kMostIcons && i + 1 == shares.size();
        if (!lastSplitIcon) co_await engine::WaitSeconds{kSpawnGap};
    }
    // The list also holds the icons of other batches, so a batch that overlaps another calls back
    // only once both have landed.
    co_await engine::WaitUntil{[this] { return listFlyObj.empty(); }};
    if (callBack) callBack();
}

// Every icon lands, also when its target or the icon itself is destroyed on the way (a panel
// closed under it): its share is granted and the batch's callback is not kept waiting.
engine::Routine FlyViewManager::IECollectOne(double n, Vec3 position, int index, ObjectFlyType flyType, Grant grant) {
    // A Ref rather than a plain pointer, because the icon can be destroyed during either wait
    // below. Without a template there is no icon at all; both steps are then skipped and the share
    // lands at once.
    engine::Ref<ObjFly> icon(GenerateFlyObj(position, flyType));
    if (icon) {
        const float reach = kScatter * UnitSize();
        const Vec3 scatter{position.x + engine::Random::Range(-reach, reach), position.y + engine::Random::Range(-reach, reach),
                           position.z};
        icon->FlySlowDownTo(scatter, kScatterSeconds);
        co_await engine::WaitSeconds{kScatterSeconds};
    }
    // Both are checked again because the scatter wait has passed in between. With no target the
    // icon lands where it scattered to.
    if (icon && targetTrans) {
        // The flag is shared with the arrival callback, so the callback can still write to it if
        // the routine has ended first.
        auto arrived = std::make_shared<bool>(false);
        icon->FlyTo(*targetTrans, kFlightSeconds, [arrived] { *arrived = true; }, index);
        // Named awaiter: the predicate must outlive the suspension as a plain local of the routine.
        const engine::WaitUntil landedOrGone{[arrived, icon] { return *arrived || !icon; }};
        co_await landedOrGone;
    }
    Land(icon.get(), n, flyType, grant);
}

void FlyViewManager::AnnounceCoinsWon(std::int64_t coins) {
    const GameHandler* handler = GameHandler::instance();
    // Without a GameHandler only the scene name decides.
    const bool chapterMode = handler && handler->currentState == GameState::ChapterMode;
    const bool gameOverScreen = engine::SceneManager::ActiveSceneName() == SectionSettings::GameOver;
    if (chapterMode || gameOverScreen) {
        EventDispacher<std::int32_t>::Dispatch(EventName::On_Coin_Changed_At_GameOver, static_cast<std::int32_t>(coins));
    }
}

void FlyViewManager::Land(ObjFly* icon, double n, ObjectFlyType flyType, Grant grant) {
    // The share is credited before the icon leaves the list. The batch callback waits for an empty
    // list, so when it runs the profile already holds every share that could be added; removing
    // the icon first would break that order.
    if (grant == Grant::OnLanding) OnReceive(n);
    const auto amount = static_cast<std::int64_t>(n);
    auto* pens = PenManager::instance();
    // Experience icons match neither case: they fly and pulse the label but add nothing to the
    // profile.
    if (grant == Grant::OnLanding && pens && pens->dataOfUser) {
        if (flyType == ObjectFlyType::Hint) pens->dataOfUser->AddHint(amount);
        else if (flyType == ObjectFlyType::Coin) pens->dataOfUser->AddCoin(amount);
    }
    if (flyType == ObjectFlyType::Coin) AnnounceCoinsWon(amount);
    ZoomIcon();
    RemoveFlyObjToList(icon);
    if (icon) engine::Destroy(&icon->gameObject());
}

ObjFly* FlyViewManager::GenerateFlyObj(Vec3 position, ObjectFlyType flyType) {
    const auto& recipe = flyType == ObjectFlyType::Hint         ? hintFlyObj
                         : flyType == ObjectFlyType::Experience ? experienceFlyObj
                                                                : coinFlyObj;
    if (!recipe) return nullptr;
    engine::GameObject* object = engine::Instantiate(recipe, flyObjParent ? &flyObjParent->transform() : nullptr);
    ObjFly* icon = object->GetComponent<ObjFly>();
    // A template assigned from outside may lack an ObjFly, and the flight cannot run without one.
    if (!icon) icon = object->AddComponent<ObjFly>();
    if (onCanvas_) icon->curveCentre = CentreOfScreen();
    object->transform().SetPosition(position);
    // The world position has to be set first: flattening the local z afterwards puts the icon in
    // its parent's plane, and setting the position later would bring the old depth back.
    Vec3 local = object->transform().localPosition();
    local.z = 0;
    object->transform().SetLocalPosition(local);
    object->transform().SetLocalScale({1, 1, 1});
    AddFlyObjToList(icon);
    // A size of 1 means no other icon is in the air, so the panel is lowered by 6 once for the
    // whole run. Repeating this for later icons would save the lowered position as the original
    // one.
    if (listFlyObj.size() == 1 && storeObjParent) {
        originalStoreParentPosition = storeObjParent->transform().position();
        Vec3 lowered = originalStoreParentPosition;
        lowered.y -= 6;
        engine::Tweens::DOMove(storeObjParent->transform(), lowered, 0.25f);
    }
    return icon;
}

void FlyViewManager::ZoomIcon() {
    engine::Component* label = storeSth.get();
    if (!label) return;
    engine::Ref<engine::Component> ref(label);
    // The label can be destroyed during the 0.25 s of growing, hence the Ref in the callback. Both
    // scales are absolute, so the pulse aims back at 1 whatever scale it began from.
    engine::Tweens::DOScale(label->transform(), 1.2f, 0.25f)->OnComplete([ref] {
        if (engine::Component* shown = ref.get()) engine::Tweens::DOScale(shown->transform(), 1.0f, 0.25f);
    });
}

void FlyViewManager::AddFlyObjToList(ObjFly* obj) { listFlyObj.emplace_back(obj); }

// An icon destroyed on the way is one of the entries that read as none: one of them goes.
void FlyViewManager::RemoveFlyObjToList(ObjFly* obj) {
    const auto found = std::find_if(listFlyObj.begin(), listFlyObj.end(),
                                    [obj](const engine::Ref<ObjFly>& known) { return known.get() == obj; });
    // One entry goes for each landing: if two icons were destroyed on the way, their two Land
    // calls remove the two empty entries one after the other. Clearing all of them at once would
    // empty the list while a share is still due.
    if (found != listFlyObj.end()) listFlyObj.erase(found);
    if (listFlyObj.empty() && storeObjParent) StartRoutine(IERestoreStorePanel());
}

engine::Routine FlyViewManager::IERestoreStorePanel() {
    // ZoomIcon takes 0.25 s up and 0.25 s down, so this wait covers the pulse of the last landing
    // before the panel moves. The panel may be gone by then and is checked again.
    co_await engine::WaitSeconds{0.5};
    if (storeObjParent) engine::Tweens::DOMove(storeObjParent->transform(), originalStoreParentPosition, 0.25f);
}

void FlyViewManager::WriteState(nlohmann::json& out) const {
    out["listFlyObj"] = listFlyObj.size();
    out["coinFake"] = coinFake;
    // A reference that is unset or whose object was destroyed is written as an empty name.
    out["targetTrans"] = targetTrans ? targetTrans->name() : "";
    out["storeSth"] = storeSth ? storeSth->name() : "";
    out["flyObjParent"] = flyObjParent ? flyObjParent->name() : "";
    out["storeObjParent"] = storeObjParent ? storeObjParent->name() : "";
    out["originalStoreParentPosition"] = {originalStoreParentPosition.x, originalStoreParentPosition.y,
                                          originalStoreParentPosition.z};
}
