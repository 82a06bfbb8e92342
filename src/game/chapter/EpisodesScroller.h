#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/SnapPager.h"

// A three-page pager with page dots: the dot of the page in view is lit.
class EpisodesScroller : public SnapPager {
public:
    // A page dot shows `enabledSprite` when its page is in view, `disabledSprite` otherwise.
    struct Dot {
        engine::Ref<engine::Image> image;
        std::string enabledSprite, disabledSprite;
    };
    std::vector<Dot> dots;

    std::string TypeName() const override { return "EpisodesScroller"; }

    void LightDot(int index);

protected:
    void Configure() override;
    void OnDragIndicators(bool withinTolerance) override { LightDot(withinTolerance ? itemIndex : nextIndex); }
    void OnSnapEnded() override { LightDot(nextIndex); }
};
