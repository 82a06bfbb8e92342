/*
 * Builds the leaderboard panel as two views stretched over the same content: the ranked rows with
 * a status line and the player's own rank, and the prompt to sign in. The widgets are stored in
 * PanelLeaderboard, which is left to fill them and to choose between the views. The panel takes
 * its leaderboard role once both views are in place, and is hidden last.
 */
#include "scenes/LeaderboardView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "game/services/PanelLeaderboard.h"
#include "game/services/ServiceControl.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PanelFrame.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kCardSize{920, 1440};
constexpr float kRowHeight = 92, kRowGap = 8, kFirstRowY = 460;

PanelLeaderboard::Row EntryRow(int place, Transform& parent) {
    // Place counts from 0 and the step is 92 + 8 = 100, so place 0 is at 460, place 1 at 360 and
    // place 9 at -440.
    const float y = kFirstRowY - place * (kRowHeight + kRowGap);
    GameObject* row = SceneWidgets::Rect("Row" + std::to_string(place + 1), parent, kMiddle, {0, y}, {800, kRowHeight});
    // Places 0 to 2, the first three ranks, stand out in yellow.
    SceneWidgets::Panel(*row, place < 3 ? Palette::Yellow() : Color::White(), 30, 5);
    PanelLeaderboard::Row widgets;
    widgets.root = row;
    widgets.rank = SceneWidgets::Label("Rank", row->transform(), kMiddle, {-340, 0}, {100, 70}, 46, Palette::Coral());
    widgets.flag = SceneWidgets::Icon("", row->transform(), {-240, 0}, 64);
    widgets.flag->gameObject().SetName("Flag");
    widgets.name = SceneWidgets::Label("Name", row->transform(), kMiddle, {20, 0}, {420, 70}, 42);
    widgets.name->alignment = engine::TextAnchor::MiddleLeft;
    widgets.score = SceneWidgets::Label("Score", row->transform(), kMiddle, {320, 0}, {140, 70}, 48, Palette::Ink());
    // Rows start hidden, so a place without an entry leaves no empty bar behind the status text.
    row->SetActive(false);
    return widgets;
}

void BoardView(PanelLeaderboard& panel, Transform& content) {
    GameObject* board = SceneWidgets::Stretched("Board", content);
    // Rows are appended in rank order, so rows[i] is place i. There is room for ten: place 9 ends
    // at -486 and the player's rank bar begins at -535, which an eleventh row would overlap.
    for (int place = 0; place < ServiceControl::kTopEntries; ++place) panel.rows.push_back(EntryRow(place, board->transform()));
    engine::Text* status = MenuWidgets::Term("Status", board->transform(), kMiddle, {0, 100}, {760, 200}, 50,
                                             "UI_LeaderboardLoading");
    // The Localize component is kept rather than the text, so the message can be changed by its
    // term. This relies on Term having added one.
    panel.boardStatus = status->GetComponent<engine::Localize>();
    GameObject* mine = SceneWidgets::Rect("MyRank", board->transform(), kMiddle, {0, -590}, {800, 110});
    SceneWidgets::Panel(*mine, Palette::Green(), 55, 6);
    panel.myRank = SceneWidgets::Label("Text", mine->transform(), kMiddle, {0, 0}, {740, 80}, 46, Color::White());
    panel.boardView = board;
}

void SignInView(PanelLeaderboard& panel, Transform& content) {
    GameObject* view = SceneWidgets::Stretched("SignIn", content);
    // Shared by both buttons' handlers, which test it before calling the panel.
    Ref<PanelLeaderboard> self(&panel);
    SceneWidgets::Icon("UI/Menu/trophy", view->transform(), {0, 260}, 300)->gameObject().SetName("Trophy");
    engine::Text* message = MenuWidgets::Term("Message", view->transform(), kMiddle, {0, -20}, {760, 220}, 52,
                                              "UI_SignInMessage");
    panel.signInMessage = message->GetComponent<engine::Localize>();
    engine::Button* signIn = MenuWidgets::CaptionButton("SignInButton", view->transform(), kMiddle, {0, -260}, {560, 140},
                                                        Palette::Green(), "UI_SignIn",
                                                        [self] { if (self) self->OnSignInClick(); });
    panel.signInButton = &signIn->gameObject();
    MenuWidgets::CaptionButton("Later", view->transform(), kMiddle, {0, -430}, {320, 120}, Color::White(), "UI_Later",
                               [self] { if (self) self->OnClose(); });
    panel.signInView = view;
}

}  // namespace

PanelLeaderboard* LeaderboardView::BuildLeaderboard(Transform& canvas) {
    // Null until BuildFrame sets it through the reference, so nothing may use it before that call.
    PanelLeaderboard* panel = nullptr;
    PanelFrame frame = BuildFrame(panel, "PanelLeaderboard", canvas, "Skeletons/Menu/SettingsPanel", kCardSize);
    Transform& content = *frame.content;
    // Clear of the close button in every language.
    panel->listText.push_back(MenuWidgets::Title("Title", content, {-30, 600}, {540, 110}, 80, "UI_Leaderboard"));
    // The title's box ends at x = -30 + 270 = 240, which leaves 130 units to the centre of the
    // cross.
    CloseCross(panel, content, {370, 600});
    BoardView(*panel, content);
    SignInView(*panel, content);
    // Comes after both views, so that the panel already has its rows and labels when it takes on
    // the role.
    panel->FillLeaderboardRole();
    frame.root->SetActive(false);
    return panel;
}

}  // namespace scenes
