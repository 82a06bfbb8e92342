#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/ScrollRect.h"
#include "game/chapter/ChapterItemView.h"
#include "game/chapter/ChapterModeScroller.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelListScreen.h"

// The level list: a horizontal strip of chapter cards, one per chapter of the journey, opened on
// the current level's chapter. Only the cards inside the visible band keep their heavy content.
// Escape goes back to the level the list was opened from.
class ListLevelPopup : public engine::Component, public LevelListScreen {
public:
    static constexpr float kReferenceAspect = 0.56f;
    static constexpr float kReferenceWidth = 1080;

    engine::Ref<engine::GameObject> chapterContainer;
    std::shared_ptr<const engine::Template> chapterPrefab;
    engine::Ref<engine::ScrollRect> chapterScrollRect;
    std::vector<engine::Ref<ChapterItemView>> chapterItemViews;
    engine::Ref<engine::GameObject> rightPivot, LeftPivot;
    std::vector<Level> levelsInCurrentChapter;
    // As many as the chapter data holds.
    std::int32_t totalChapter = 0;
    engine::Ref<ChapterItemView> currentProcessingChapter;
    float itemWidth = kReferenceWidth;
    // Width of the card template, in reference pixels.
    float chapterPrefabWidth = kReferenceWidth;
    bool isInit = false;
    engine::Ref<ChapterModeScroller> scroller;

    void Awake() override;
    void OnDestroy() override;

    void OnOpen() override;
    void Hide() override;
    void OnValueChanged();
    void OnHomeButtonClick();
    // Back to the level the list was opened from.
    void BackToCurrentLevel();
    bool IsShown() const { return gameObject().activeSelf(); }

    // The screen's width / height rounded to two decimals, halves to even.
    static float ScreenAspect();

    std::string TypeName() const override { return "ListLevelPopup"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Init();
    int CurrentChapterIndex() const;
    void CenterOn(const ChapterItemView& card);
    void LayOutCards(float cardWidth);
};
