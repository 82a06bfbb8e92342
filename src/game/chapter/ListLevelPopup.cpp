/*
 * Shows the journey as a strip of chapter cards and brings it to the current level's chapter. The
 * first OnOpen builds and lays out the cards through Init, and later openings reuse them and
 * refresh only those that may have changed. OnValueChanged then compares each card with the band
 * between the two pivots and switches its heavy content on or off. Leaving goes either through
 * LevelItemView::Play, back to the level, or through the home button to the main menu.
 */
#include "game/chapter/ListLevelPopup.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPrefetch.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelItemView.h"
#include "game/chapter/LevelManager.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/core/MenuNavigation.h"
#include "game/ui/BackKey.h"

namespace {

LevelMode::LevelManager* Levels() { return LevelMode::LevelManager::instance(); }

}  // namespace

// Built shown, so that it wakes with its scene; it stays hidden until opened.
void ListLevelPopup::Awake() {
    ComponentSlot<LevelListScreen>::Register(this, *this);
    BackKey::Register(*this, BackKey::SidePanel, [this] {
        // Answers false while the list is hidden, so the key does nothing here.
        if (!IsShown()) return false;
        BackToCurrentLevel();
        return true;
    });
    // Comes last, so that the slot and the back key are already registered while the list is
    // hidden.
    gameObject().SetActive(false);
}

void ListLevelPopup::OnDestroy() { ComponentSlot<LevelListScreen>::Unregister(this); }

float ListLevelPopup::ScreenAspect() {
    const int height = engine::Input::screenHeight();
    if (height <= 0) return kReferenceAspect;
    // A 1080 by 1920 screen gives 56.25, rounded to 56 and so 0.56. That equals the reference
    // aspect, and without the rounding such a screen would count as wider.
    return static_cast<float>(std::nearbyint(100.0 * engine::Input::screenWidth() / height) / 100.0);
}

int ListLevelPopup::CurrentChapterIndex() const {
    auto* levels = Levels();
    const int chapter = levels && levels->GetCurrentLevel() ? levels->GetCurrentLevel()->id / 10 : 0;
    // Limits the chapter to the cards that exist. With no cards the result is still 0, so callers
    // must test for an empty list before using it as an index.
    return std::clamp(chapter, 0, std::max(0, static_cast<int>(chapterItemViews.size()) - 1));
}

void ListLevelPopup::Init() {
    isInit = false;
    chapterItemViews.clear();
    const float aspect = ScreenAspect();
    // Only screens wider than the reference stretch the cards. An aspect of 0.75 gives a factor of
    // about 1.34, which makes a 1080 card about 1446 wide.
    const float widen = aspect > kReferenceAspect ? aspect / kReferenceAspect : 1.f;
    itemWidth = widen * chapterPrefabWidth;
    auto* levels = Levels();
    totalChapter = levels ? static_cast<int>(levels->chapterLevels.size()) : 0;
    engine::Transform* container = chapterContainer ? &chapterContainer->transform() : &transform();
    for (int c = 0; c < totalChapter; ++c) {
        engine::GameObject* card = engine::Instantiate(chapterPrefab, container);
        card->SetName("Chapter" + std::to_string(c + 1));  // a stable path for each card
        auto* view = card->GetComponent<ChapterItemView>();
        if (!view) continue;
        card->transform().SetSizeDelta({widen * kReferenceWidth, card->transform().sizeDelta().y});
        view->Init(c);
        chapterItemViews.emplace_back(view);
    }
    LayOutCards(itemWidth);
    // Leaves isInit false when no card was built, so the next opening tries again.
    if (chapterItemViews.empty()) return;
    currentProcessingChapter = chapterItemViews[static_cast<size_t>(CurrentChapterIndex())];
    engine::Ref<ListLevelPopup> self(this);
    TaskUtil::Delay(*this, [self] {
        // The popup or its card may be gone by the time the delayed call runs, so both are tested
        // first.
        if (!self || !self->currentProcessingChapter) return;
        self->CenterOn(*self->currentProcessingChapter);
        self->currentProcessingChapter->Show(true);
        self->transform().SetLocalPosition({0, 0, 0});
    }, 0.01);
    isInit = true;
}

// Cards stand side by side from the strip's left edge; the strip is as wide as all of them.
void ListLevelPopup::LayOutCards(float cardWidth) {
    if (!chapterContainer) return;
    engine::Transform& strip = chapterContainer->transform();
    strip.SetSizeDelta({cardWidth * static_cast<float>(chapterItemViews.size()), strip.sizeDelta().y});
    for (size_t i = 0; i < chapterItemViews.size(); ++i) {
        if (!chapterItemViews[i]) continue;
        engine::Transform& card = chapterItemViews[i]->transform();
        card.SetAnchors({0, 0.5f}, {0, 0.5f});
        // The half step places the middle of the slot: with a width of 1080, the third card (i =
        // 2) sits at 2700.
        card.SetAnchoredPosition({cardWidth * (static_cast<float>(i) + 0.5f), 0});
    }
}

void ListLevelPopup::CenterOn(const ChapterItemView& card) {
    const int count = static_cast<int>(chapterItemViews.size());
    if (chapterScrollRect && count > 1) {
        // Stops any scrolling still under way, so that it doesn't carry the strip off the position
        // set next.
        chapterScrollRect->StopMovement();
        // The scroll position runs from 0 to 1 over the gaps between cards: chapter 3 of 10 cards
        // gives 3 / 9. The count test above keeps the divisor from being 0.
        chapterScrollRect->SetHorizontalNormalizedPosition(static_cast<float>(card.chapterIndex) / static_cast<float>(count - 1));
    }
    if (scroller) scroller->JumpToChapter(card.chapterIndex);
}

void ListLevelPopup::OnOpen() {
    if (!isInit) Init();
    gameObject().SetActive(true);
    engine::RenderPrefetch::Request(gameObject());  // made side by side on the raster workers
    if (chapterItemViews.empty()) return;
    const int chapter = CurrentChapterIndex();
    currentProcessingChapter = chapterItemViews[static_cast<size_t>(chapter)];
    // The previous chapter is refreshed too, because winning its tenth level moves the player on
    // to this one and leaves that card out of date. In chapter 0 both values are 0 and the same
    // card is updated twice.
    for (int refreshed : {chapter, std::max(0, chapter - 1)}) {
        if (auto& card = chapterItemViews[static_cast<size_t>(refreshed)]) card->UpdateUI();
    }
    if (currentProcessingChapter) {
        currentProcessingChapter->ShowByOptimize();
        CenterOn(*currentProcessingChapter);
    }
    if (auto* levels = Levels()) levelsInCurrentChapter = levels->LevelsWithCurrentChapter();
    for (auto& card : chapterItemViews) {
        if (card) card->Show(false);
    }
    // Runs after centring, so that the cards are judged at the strip's new position.
    OnValueChanged();
}

void ListLevelPopup::Hide() {
    for (auto& card : chapterItemViews) {
        if (card) card->Hide();
    }
    gameObject().SetActive(false);
}

void ListLevelPopup::OnValueChanged() {
    if (!rightPivot || !LeftPivot) return;
    const float right = rightPivot->transform().localPosition().x;
    const float left = LeftPivot->transform().localPosition().x;
    for (auto& card : chapterItemViews) {
        if (!card) continue;
        const engine::Vec3 world = card->transform().position();
        // Brings the card into the popup's own space, where its x can be compared with the pivots'
        // local x.
        const float x = transform().InverseTransformPoint({world.x, world.y}).x;
        // A card is switched off only when it lies wholly outside the band. With pivots at -540
        // and 540 and a width of 1080, a card at x 1080 just touches the edge and stays on.
        if (x - itemWidth / 2 > right || x + itemWidth / 2 < left) card->HideByOptimize();
        else card->ShowByOptimize();
    }
}

void ListLevelPopup::OnHomeButtonClick() {
    auto* controller = GameChapterController::instance();
    engine::Ref<ListLevelPopup> self(this);
    auto then = [self] {
        MenuNavigation::ReturnToMainMenu();
        // Tested because the popup may no longer exist when the controller runs this callback.
        if (self) self->Hide();
    };
    // The controller decides when the callback runs; without one the menu opens at once.
    if (controller) controller->BackToMenu(then);
    else then();
}

void ListLevelPopup::BackToCurrentLevel() {
    auto* levels = Levels();
    // With no current level there is nothing to return to, and the list stays open.
    if (const Level* current = levels ? levels->GetCurrentLevel() : nullptr) LevelItemView::Play(*current);
}

void ListLevelPopup::WriteState(nlohmann::json& out) const {
    out["totalChapter"] = totalChapter;
    out["isInit"] = isInit;
    out["itemWidth"] = itemWidth;
    out["currentProcessingChapter"] = currentProcessingChapter ? currentProcessingChapter->chapterIndex : -1;
    out["levelsInCurrentChapter"] = levelsInCurrentChapter.size();
}
