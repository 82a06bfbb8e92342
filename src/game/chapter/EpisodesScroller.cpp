/*
 * Lights one page dot at a time by swapping sprites; an index outside the list leaves all dots
 * unlit.
 */
#include "game/chapter/EpisodesScroller.h"

void EpisodesScroller::Configure() {
    SetSpacing(3);
    itemIndex = nextIndex = 0;
    LightDot(0);
}

void EpisodesScroller::LightDot(int index) {
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        Dot& dot = dots[static_cast<size_t>(i)];
        if (dot.image) dot.image->sprite = i == index ? dot.enabledSprite : dot.disabledSprite;
    }
}
