/*
 * Builds the TV-shaped promotion panel as a template and passes clicks on it to whoever set
 * OnClickCross. The builder creates the nodes and stores them in the component's Refs, through
 * which other code can fill in the name, switch between screen and poster, and show or hide the
 * parts. The click area hangs from the root, not from the TV, so the two have to be shown and
 * hidden separately.
 */
#include "game/services/CrossAdsPrefab.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/economy/GiftLayout.h"

void CrossAdsPrefab::ClickCross() {
    // Clicks are ignored until a handler has been set.
    if (OnClickCross) OnClickCross();
}

std::shared_ptr<const engine::Template> CrossAdsPrefab::MakeTemplate(const std::string& screenPicture) {
    // The picture's name is captured by value because the builder can run after MakeTemplate has
    // returned and its argument is gone.
    return engine::Template::Make("CrossAds", [screenPicture](engine::GameObject& root) {
        engine::Transform& t = root.transform();
        t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        t.SetSizeDelta({kTvWidth, kTvHeight});
        auto* panel = root.AddComponent<CrossAdsPrefab>();
        panel->farther = GiftLayout::Node("Farther", t, {0, 0}, {kTvWidth, kTvHeight});

        engine::GameObject* tv = GiftLayout::Node("TV", panel->farther->transform(), {0, 0}, {kTvWidth, kTvHeight});
        tv->AddComponent<engine::CanvasGroup>();
        panel->tv = tv;
        GiftLayout::Picture("Body", tv->transform(), "UI/CrossAds/tv", {0, 0}, {kTvWidth, kTvHeight});
        auto* screen = GiftLayout::Node("Screen", tv->transform(), {0, kScreenY}, {kScreenWidth, kScreenHeight})
                           ->AddComponent<engine::RawImage>();
        screen->texture = screenPicture;
        screen->raycastTarget = false;
        panel->screen = screen;
        engine::Image* poster =
            GiftLayout::Picture("Poster", tv->transform(), "UI/CrossAds/poster", {0, kScreenY}, {kScreenWidth, kScreenHeight});
        poster->preserveAspect = false;
        // Poster and screen share the same place and size, so the poster starts hidden and the
        // video picture shows first.
        poster->gameObject().SetActive(false);
        panel->poster = poster;
        // The name on an ink tag across the TV's foot.
        engine::Image* tag = GiftLayout::Card("NameTag", tv->transform(), Palette::Ink(), {0, -kTvHeight / 2 + 4},
                                              {kTvWidth + 16, 34});
        // Half the tag's height of 34, so its ends are fully round.
        tag->cornerRadius = 17;
        tag->outlineWidth = 3;
        tag->outlineColor = Palette::Yellow();
        tag->raycastTarget = false;
        engine::Text* name = GiftLayout::Label("Name", tag->transform(), "", 20, {0, 0}, {kTvWidth + 4, 28});
        name->outlineWidth = 0;
        panel->txtShowName = name;

        // The click area covers the TV and its name; it shows with the TV.
        engine::GameObject* install = GiftLayout::Node("Install", t, {0, 0}, {kTvWidth + 20, kTvHeight + 20});
        // White with zero alpha: the image gives the button an area to click without covering the
        // TV.
        install->AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0);
        // The listener holds a Ref and checks it on each click, so a click after the panel is gone
        // does nothing.
        engine::Ref<CrossAdsPrefab> self(panel);
        install->AddComponent<engine::Button>()->onClick.AddListener([self] {
            if (CrossAdsPrefab* p = self.get()) p->ClickCross();
        });
        panel->obcrossinstall = install;
    });
}

void CrossAdsPrefab::WriteState(nlohmann::json& out) const {
    out["OnClickCross"] = static_cast<bool>(OnClickCross);
    // A part that is missing and one that is switched off both read as false.
    out["tv"] = tv && tv->activeSelf();
    out["obcrossinstall"] = obcrossinstall && obcrossinstall->activeSelf();
    out["poster"] = poster && poster->gameObject().activeSelf();
}
