/*
 * Records what the code under test asks of other components, so that a test can read it back from
 * public fields. Each fake enters itself in the ComponentSlot of its role in Awake, so creating
 * one is enough for a lookup to find it. None of them acts on its own: a reward, for example, is
 * paid when the test says so.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameState.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SoundEffects.h"
#include "game/core/WalletCounterScreen.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenUnlockPanel.h"
#include "game/economy/RewardFlyIn.h"

// Stand-ins for the components of other screens, each filling its role while it lives.

class FakeRewardedVideo : public engine::Component, public RewardedVideo {
public:
    std::vector<std::function<void()>> asked;
    void Awake() override { ComponentSlot<RewardedVideo>::Register(this, *this); }
    void ShowReward(std::function<void()> onReward) override { asked.push_back(std::move(onReward)); }
    // Needs an open request, as back() on an empty vector is undefined. The callback is taken out
    // of the list before it runs, so it may ask for another video itself.
    void EarnReward() {
        auto reward = asked.back();
        asked.pop_back();
        reward();
    }
    void CloseWithoutReward() { asked.pop_back(); }
};

class FakeSound : public engine::Component, public SoundEffects {
public:
    std::vector<std::string> played;
    void Awake() override { ComponentSlot<SoundEffects>::Register(this, *this); }
    void PlayRandomSfx(std::string_view clip) override { played.emplace_back(clip); }
};

// The state is part of the slot, so a chapter screen and a menu screen can be registered side by
// side.
template <GameState Mode>
class FakeCounterScreen : public engine::Component, public WalletCounterScreen {
public:
    int coinPulses = 0;
    // Null until Awake has made the icon.
    engine::GameObject* hintIcon = nullptr;
    void Awake() override {
        ComponentSlot<WalletCounterScreen, int(Mode)>::Register(this, *this);
        hintIcon = engine::GameObject::Create("HintIcon");
        hintIcon->transform().SetPosition({3, 8, 0});
    }
    engine::Component* HintFlyTargetText() override { return this; }
    engine::GameObject* HintFlyTargetObject() override { return hintIcon; }
    void ScaleCoinObj() override { ++coinPulses; }
};

class FakeFlyIn : public engine::Component, public RewardFlyIn {
public:
    struct Collection {
        double amount;
        engine::Vec3 from;
        ObjectFlyType type;
        // Set by CollectInCenter, which is given no position, so from stays zero there.
        bool fromTheMiddle = false;
    };
    std::vector<Collection> collected;
    engine::Component* label = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* parent = nullptr;

    void Awake() override { ComponentSlot<RewardFlyIn>::Register(this, *this); }
    void StoreSth(engine::Component* counterLabel) override { label = counterLabel; }
    void SetTargetTran(engine::Transform* t) override { target = t; }
    void FlyObjParent(engine::Transform* p) override { parent = p; }
    engine::Transform& OwnTransform() override { return transform(); }
    // The callback is dropped, here and in CollectInCenter: what a caller wants done at the end of
    // the flight does not run with this fake.
    void Collect(double n, engine::Vec3 position, ObjectFlyType type, std::function<void()>) override {
        collected.push_back({n, position, type});
    }
    void CollectInCenter(double n, ObjectFlyType type, std::function<void()>) override {
        collected.push_back({n, {}, type, true});
    }
};

class FakeUnlockPanel : public engine::Component, public PenUnlockPanel {
public:
    std::string icon;
    std::vector<int> opened;
    void Awake() override { ComponentSlot<PenUnlockPanel>::Register(this, *this); }
    void SetIconPen(const std::string& image) override { icon = image; }
    // Keeps the id and not the item, so the record does not depend on how long the item lives.
    void OnOpen(PenItem& item) override { opened.push_back(item.id); }
    void OnClosePanel() override { ++closed; }
    int closed = 0;
};
