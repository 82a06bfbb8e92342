/*
 * Builds the drawing board in code: a root object with the LineCreator, a child that holds the
 * lines, and four markers for the edges of the drawing area. It also supplies the plain stroke
 * template and the hook that gives pen strokes their Line component. Build installs that hook
 * first, so it is in place before the board exists.
 */
#include "game/drawing/DrawingBoard.h"

#include "engine/graphics/LineRenderer.h"
#include "game/drawing/Line.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/PenResources.h"

namespace {

// The area, in world units on the 1080 x 1920 reference screen (9.6 units above and below the
// middle): the lower half, with a margin at the edges.
constexpr float kAreaTop = -0.3f;
// The half height is 9.6, so the half width is 9.6 * 1080 / 1920 = 5.4. Taking 0.3 off each edge
// gives -9.3 for the bottom and 5.1 for the sides.
constexpr float kAreaBottom = -9.3f;
constexpr float kAreaLeft = -5.1f;
constexpr float kAreaRight = 5.1f;

engine::GameObject* Marker(const char* name, float x, float y, engine::Transform& parent) {
    engine::GameObject* marker = engine::GameObject::Create(name, &parent);
    marker->transform().SetPosition({x, y, 0});
    return marker;
}

}  // namespace

LineCreator* DrawingBoard::Build(engine::Transform* parent) {
    DressPenStrokes();
    engine::GameObject* root = engine::GameObject::Create("DrawBoard", parent);
    engine::GameObject* lines = engine::GameObject::Create("Lines", &root->transform());
    auto* board = root->AddComponent<LineCreator>();
    board->Lines = lines;
    board->listPoint = {
        Marker("Top", 0, kAreaTop, root->transform()), Marker("Bottom", 0, kAreaBottom, root->transform()),
        Marker("Left", kAreaLeft, 0, root->transform()), Marker("Right", kAreaRight, 0, root->transform())};
    // These are localisation terms, not display text; AnswerCheck translates understandTerms when
    // it has no name to give.
    board->understandTerms = "DRAW_UNDERSTAND";
    board->ohNoTerms1 = "DRAW_OHNO_1";
    board->ohNoTerms2 = "DRAW_OHNO_2";
    board->ohNoTerms3 = "DRAW_OHNO_3";
    board->ohNoTerms4 = "DRAW_OHNO_4";
    board->ohNoTerms5 = "DRAW_OHNO_5";
    return board;
}

std::shared_ptr<const engine::Template> DrawingBoard::PlainStroke() {
    // The static is made on the first call, and later calls share the same template.
    static const auto stroke = engine::Template::Make("Stroke", [](engine::GameObject& root) {
        auto* renderer = root.AddComponent<engine::LineRenderer>();
        renderer->SetWidth(0.12f);
        root.AddComponent<Line>();
    });
    return stroke;
}

void DrawingBoard::DressPenStrokes() {
    // A hook that is already set is kept, so building another board does not replace it.
    if (PenResources::dressStroke) return;
    PenResources::dressStroke = [](engine::GameObject& root, const PenItem&) {
        // The check keeps a stroke that already has a Line from getting a second one.
        if (!root.GetComponent<Line>()) root.AddComponent<Line>();
    };
}
