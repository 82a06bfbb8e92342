/*
 * Assembles an animated panel around a component type that has skeletonGraphic, boneFollowGraphic
 * and background members. BuildFrame adds that component to the root, links the parts to it and
 * hands it back through its reference parameter. CloseCross can then put a button on the content
 * that calls the panel's OnClose. The root is returned still active, so hiding it is left to the
 * caller.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

// The parts every animated panel has: a dimmed backdrop that takes the touches, the card's
// skeleton and the content that rides on the card's bone.
struct PanelFrame {
    engine::GameObject* root;
    engine::SkeletonGraphic* card;
    engine::Transform* content;
};

template <class Panel>
PanelFrame BuildFrame(Panel*& panel, const std::string& name, engine::Transform& canvas, const std::string& skeleton, engine::Vec2 size) {
    engine::GameObject* root = SceneWidgets::Stretched(name, canvas);
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = Palette::Ink().WithAlpha(0);
    engine::GameObject* cardObject = SceneWidgets::Rect("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, size);
    auto* card = cardObject->AddComponent<engine::SkeletonGraphic>();
    card->skeletonDataAsset = skeleton;
    // A sibling of the card, not a child: it moves with the card through the follower below, and
    // being created later it draws over the card.
    engine::GameObject* content = SceneWidgets::Rect("Content", root->transform(), {0.5f, 0.5f}, {0, 0}, size);
    auto* follower = content->AddComponent<engine::BoneFollower>();
    follower->skeletonGraphic = card;
    follower->boneName = "card";
    // The content takes the bone's position but stays upright when the bone turns.
    follower->followRotation = false;
    panel = root->AddComponent<Panel>();
    panel->skeletonGraphic = card;
    panel->boneFollowGraphic = follower;
    panel->background = backdrop;
    return {root, card, &content->transform()};
}

template <class Panel>
void CloseCross(Panel* panel, engine::Transform& content, engine::Vec2 position) {
    MenuWidgets::RoundIconButton("Close", content, {0.5f, 0.5f}, position, 130, Palette::Coral(), "UI/Ads/close",
                                 [p = engine::Ref<Panel>(panel)] { if (p) p->OnClose(); });
}

}  // namespace scenes
