/*
 * Builds a small notice card and shows it for a newly equipped pen, holding it back while a
 * full-screen ad is up. Show stores the pen's name and icon as waiting, and Update tries to
 * release them, first from Show itself and then frame by frame. Pop moves the waiting pen to the
 * shown one, animates the card in and starts the timer that hides it. A non-empty waitingPen is
 * the sign that a card is due.
 */
#include "game/economy/PenEquippedNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TaskUtil.h"
#include "game/economy/PenItem.h"
#include "game/services/ShowAds.h"

using engine::Color;
using engine::GameObject;

namespace {

GameObject* Child(const char* name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object->transform().SetAnchoredPosition(position);
    object->transform().SetSizeDelta(size);
    return object;
}

}  // namespace

PenEquippedNotice* PenEquippedNotice::Create(engine::Transform& parent) {
    GameObject* canvasObject = GameObject::Create("PenNoticeCanvas", &parent);
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    // The component sits on the canvas object, not on the card. The card is inactive between
    // notices, and an Update on it would stop with it, leaving nothing to release a waiting pen.
    auto* notice = canvasObject->AddComponent<PenEquippedNotice>();
    GameObject* card = GameObject::Create("PenEquipped", &canvasObject->transform());
    card->transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    card->transform().SetAnchoredPosition({0, -330});
    card->transform().SetSizeDelta({640, 200});
    auto* panel = card->AddComponent<engine::Image>();
    panel->type = engine::Image::Type::RoundedPanel;
    panel->cornerRadius = 48;
    panel->color = Color::FromRgba8(255, 250, 240);
    panel->outlineWidth = 8;
    panel->outlineColor = Color::FromRgba8(255, 179, 71);
    auto* image = Child("Icon", card->transform(), {-200, 0}, {160, 160})->AddComponent<engine::Image>();
    auto* text = Child("Text", card->transform(), {90, 0}, {400, 120})->AddComponent<engine::Text>();
    text->fontSize = 56;
    text->bold = true;
    text->color = Color::FromRgba8(61, 61, 92);
    card->SetActive(false);
    notice->card = card;
    notice->icon = image;
    notice->label = text;
    return notice;
}

PenEquippedNotice* PenEquippedNotice::instance() { return engine::SingleInstance<PenEquippedNotice>::Get(); }

void PenEquippedNotice::ShowFor(const PenItem& pen) {
    if (PenEquippedNotice* notice = instance()) notice->Show(pen);
}

void PenEquippedNotice::Awake() {
    engine::SingleInstance<PenEquippedNotice>::Register(this, engine::InstancePolicy::LatestWins);
}

void PenEquippedNotice::OnDestroy() { engine::SingleInstance<PenEquippedNotice>::Unregister(this); }

void PenEquippedNotice::Show(const PenItem& pen) {
    waitingPen = pen.name;
    waitingIcon_ = pen.unlockItem;
    // Called at once so that the card appears without waiting for the next frame when no ad is up.
    // A second Show during an ad replaces the waiting pen, so one card appears for the later one.
    Update();
}

void PenEquippedNotice::Update() {
    if (waitingPen.empty()) return;
    ShowAds* ads = ShowAds::Instance();
    if (ads && ads->provider().ShowingFullScreen()) return;
    Pop();
}

void PenEquippedNotice::Pop() {
    GameObject* shown = card.get();
    if (!shown) return;
    if (engine::Image* picture = icon.get()) picture->sprite = waitingIcon_;
    if (engine::Text* text = label.get()) text->text = engine::Localization::GetTranslation("UI_NewPen");
    shownPen = std::move(waitingPen);
    // A moved-from string has no guaranteed content. Clearing it makes sure that Update sees
    // nothing waiting and does not pop the card again on the next frame.
    waitingPen.clear();
    shown->SetActive(true);
    shown->transform().SetLocalScale({0.2f, 0.2f, 1});
    engine::Tweens::DOScale(shown->transform(), 1.0f, kPopSeconds);
    // The earlier timer must go first. If a second pen came 2 seconds after the first, the old
    // timer would hide its card after half a second instead of the full 2.5.
    StopRoutine(hiding_);
    engine::Ref<GameObject> ref(shown);
    hiding_ = TaskUtil::Delay(*this, [this, ref] {
        if (ref) ref->SetActive(false);
        shownPen.clear();
    }, kShownSeconds);
}

void PenEquippedNotice::WriteState(nlohmann::json& out) const {
    out["shownPen"] = shownPen;
    out["waitingPen"] = waitingPen;
    out["icon"] = icon ? icon->sprite : std::string();
    out["label"] = label ? label->text : std::string();
}
