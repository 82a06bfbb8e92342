#include "game/online/GameEndPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/core/MenuNavigation.h"
#include "game/core/SectionSettings.h"
#include "game/online/GameController.h"

void GameEndPopup::OnOpen() {
    gameObject().SetActive(true);
    leaving_ = false;
    SetTextOpacity(0, 0);
    OnOpening();
    StopRoutine(playing_);
    playing_ = StartRoutine(Play());
}

engine::Routine GameEndPopup::Play() {
    phase_ = inAnim;
    if (card) {
        card->transform().SetLocalScale({0.2f, 0.2f, 1});
        engine::Tweens::DOScale(card->transform(), 1.f, inSeconds)->SetEase(engine::Ease::OutBack);
    }
    co_await engine::WaitSeconds{0.05};
    SetTextOpacity(1, 0.1f);
    co_await engine::WaitSeconds{inSeconds - 0.05};
    phase_ = idleAnim;
    co_await engine::WaitSeconds{idleSeconds};
    phase_ = outAnim;
    if (card) engine::Tweens::DOScale(card->transform(), 0.f, outSeconds)->SetEase(engine::Ease::InBack);
    co_await engine::WaitSeconds{0.25};
    SetTextOpacity(0, 0);
    co_await engine::WaitSeconds{outSeconds - 0.25};
    Leave();
}

void GameEndPopup::SetTextOpacity(float alpha, float seconds) {
    for (auto& text : listText) {
        if (!text) continue;
        if (seconds <= 0) text->color = text->color.WithAlpha(alpha);
        else engine::Tweens::DOFade(*text, alpha, seconds);
    }
}

void GameEndPopup::Continue() {
    StopRoutine(playing_);
    Leave();
}

void GameEndPopup::Leave() {
    if (leaving_) return;
    leaving_ = true;
    phase_ = "done";
    // The result screen; a build without it ends the game on the menu.
    auto load = [] {
        if (engine::SceneManager::Exists(SectionSettings::GameOver)) engine::SceneManager::LoadScene(SectionSettings::GameOver);
        else MenuNavigation::ReturnToMainMenu();
    };
    if (GameController* controller = GameController::instance()) controller->FadeScene(load);
    else load();
}

void GameEndPopup::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Continue();
}

void GameEndPopup::WriteState(nlohmann::json& out) const {
    out["phase"] = phase_;
    out["leaving"] = leaving_;
}
