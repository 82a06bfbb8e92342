/*
 * Fills a scene with samples of what the renderer can draw: pen strokes in sixteen styles, a
 * particle burst and a canvas with text, icons, bars and an animated skeleton. BuildRenderShowcase
 * creates the camera and then calls the three builders, which share no state but the constant
 * tables. Strokes and burst are placed in world units, the canvas parts in canvas units from one
 * corner. The objects are created through GameObject::Create and not handed back to the caller.
 */
#include "RenderShowcase.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/PenStyle.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Each name is also the end of a path under Pens/styles/. The order is shared with kPenColors:
// entry i of both makes stroke i, so an added style needs a colour at the same place and a higher
// loop count in BuildStrokes.
constexpr const char* kStyles[] = {"solid",  "brush",   "marker",   "crayon",  "pencil", "neon",
                                   "rainbow", "dotted", "dashed",   "gradient", "sparkle", "chalk",
                                   "watercolor", "double", "outline", "glitter"};

// Covers several scripts and accented letters in one panel. The loop in BuildCanvas counts to 7,
// so a change in the number of lines has to be made there too.
constexpr const char* kLanguages[] = {
    "English: Draw a computer mouse!",
    "Tiếng Việt: Hãy vẽ con chuột máy tính",
    "Português: Desenhe um avião e um coração",
    "Русский: Нарисуйте компьютерную мышь",
    "Español: ¡Dibuja un ratón de ordenador!",
    "ไทย: วาดเมาส์คอมพิวเตอร์ที่นี่",
    "日本語：パソコンのマウスを描いてください",
};

// One colour per entry of kStyles. White falls on "rainbow" and "gradient".
const Color kPenColors[] = {Color::FromHex("#2B4FD8"), Color::FromHex("#1E1E24"), Color::FromHex("#FFB020"),
                            Color::FromHex("#E0393E"), Color::FromHex("#3A3A46"), Color::FromHex("#FF3FD0"),
                            Color::White(),            Color::FromHex("#2EA44F"), Color::FromHex("#7B3FE4"),
                            Color::White(),            Color::FromHex("#3F8CFF"), Color::FromHex("#2E6B4F"),
                            Color::FromHex("#3F8CFF"), Color::FromHex("#E0393E"), Color::FromHex("#1E1E24"),
                            Color::FromHex("#B05CFF")};

// Anchors and pivot are both at zero, so position runs from the parent's zero corner to the same
// corner of the new rect, and size is its full size.
GameObject* UiRect(const char* name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    Transform& t = object->transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition(position);
    t.SetSizeDelta(size);
    return object;
}

// The text is returned so that a caller can change what is preset here, as the title and the
// percentage do with the alignment.
Text* Label(Transform* parent, const std::string& value, Vec2 position, Vec2 size, float fontSize, Color color) {
    Text* text = UiRect("Label", parent, position, size)->AddComponent<Text>();
    text->text = value;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = TextAnchor::MiddleLeft;
    return text;
}

void BuildCanvas(const std::filesystem::path& icons) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = &canvasObject->transform();

    Text* title = Label(root, "Doodle Atlas", {40, 1760}, {1000, 130}, 110, Color::FromHex("#FFC83D"));
    title->alignment = TextAnchor::MiddleCenter;
    title->bold = true;
    title->outlineWidth = 7;
    title->outlineColor = Color::FromHex("#3A2A6B");
    title->shadow = true;
    title->shadowOffset = {6, -8};

    const char* iconNames[] = {"coin", "star", "heart", "pencil", "gift", "trophy"};
    // A pitch of 160 with icons 130 wide leaves gaps of 30; the six span x from 70 to 1000.
    for (int i = 0; i < 6; ++i) {
        Image* icon = UiRect("Icon", root, {70.f + i * 160, 1590}, {130, 130})->AddComponent<Image>();
        icon->sprite = (icons / (std::string(iconNames[i]) + ".svg")).string();
        icon->preserveAspect = true;
    }

    Image* panel = UiRect("Panel", root, {30, 1040}, {1020, 520})->AddComponent<Image>();
    panel->type = Image::Type::RoundedPanel;
    panel->cornerRadius = 36;
    panel->color = Color(1, 1, 1, 0.92f);
    panel->outlineWidth = 6;
    panel->outlineColor = Color::FromHex("#3A2A6B");
    // The lines step down by 66 from 1480 to 1084, which keeps all seven inside the panel's range
    // of 1040 to 1560.
    for (int i = 0; i < 7; ++i) {
        Label(root, kLanguages[i], {70, 1480.f - i * 66}, {960, 64}, 42, Color::FromHex("#2A2A35"));
    }

    Image* barBack = UiRect("BarBack", root, {60, 950}, {700, 54})->AddComponent<Image>();
    barBack->type = Image::Type::RoundedPanel;
    barBack->cornerRadius = 27;
    barBack->color = Color::FromHex("#3A2A6B");
    // The bar is inset by 6 on each side of its 700 x 54 back. Its fill of 0.65 and the "65%"
    // label are set separately and have to be changed together.
    Image* bar = UiRect("Bar", root, {66, 956}, {688, 42})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.65f;
    bar->color = Color::FromHex("#5FD068");
    Label(root, "65%", {330, 950}, {200, 54}, 36, Color::White())->alignment = TextAnchor::MiddleCenter;

    // The same star twice in one rect: a grey one in full and one filled radially to 0.7. Position
    // and size must stay equal for the two to line up.
    Image* coolDownBack = UiRect("CoolDownBack", root, {820, 900}, {150, 150})->AddComponent<Image>();
    coolDownBack->sprite = (icons / "star.svg").string();
    coolDownBack->color = Color(0.3f, 0.3f, 0.35f, 1);
    Image* coolDown = UiRect("CoolDown", root, {820, 900}, {150, 150})->AddComponent<Image>();
    coolDown->sprite = (icons / "star.svg").string();
    coolDown->type = Image::Type::Filled;
    coolDown->fillMethod = Image::FillMethod::Radial360;
    coolDown->fillOrigin = 2;
    coolDown->fillAmount = 0.7f;

    // The rect has no size of its own, so the figure's size is set through scale. Asset, animation
    // and scale are assigned before Initialize is called.
    SkeletonGraphic* pip = UiRect("Pip", root, {960, 20}, {0, 0})->AddComponent<SkeletonGraphic>();
    pip->skeletonDataAsset = "Skeletons/Example/Pip";
    pip->startingAnimation = "wave";
    pip->startingLoop = true;
    pip->scale = 0.55f;
    pip->Initialize(false);
}

// Wavy strokes in a 4 x 4 grid over the lower part of the screen (world units, y up).
void BuildStrokes() {
    for (int i = 0; i < 16; ++i) {
        // Column is i % 4 and row i / 4 in whole numbers: stroke 6 lands in column 2, row 1, with
        // left 0.1 and base -3.5. Strokes 1.9 wide in columns of 2.45 leave 0.55 between them.
        float left = -4.8f + (i % 4) * 2.45f, base = -1.6f - (i / 4) * 1.9f;
        GameObject* object = GameObject::Create(std::string("Stroke ") + kStyles[i]);
        LineRenderer* line = object->AddComponent<LineRenderer>();
        line->SetStyle(PenStyle::Load(std::string("Pens/styles/") + kStyles[i]));
        line->SetWidth(0.16f);
        line->color = kPenColors[i];
        // 61 points trace about one full sine wave, since 6.28 is close to two pi, while the line
        // climbs by 0.3 from start to end.
        for (int k = 0; k <= 60; ++k) {
            float t = k / 60.f;
            line->AddPoint({left + 1.9f * t, base + 0.45f * std::sin(t * 6.28f) + 0.3f * t});
        }
    }
}

void BuildBurst() {
    GameObject* object = GameObject::Create("Burst");
    object->transform().SetPosition({0.6f, -8.2f, 0});
    ParticleSystem* burst = object->AddComponent<ParticleSystem>();
    // With no steady rate and no loop, the particles come from the single burst of 60 at time 0.
    burst->rateOverTime = 0;
    burst->loop = false;
    burst->duration = 2;
    burst->bursts = {{0, 60}};
    burst->startSpeed = {1.5f, 4};
    burst->startSize = {0.15f, 0.4f};
    burst->startLifetime = {1.2f, 1.8f};
    burst->startRotation = {0, 360};
    burst->angularVelocity = {-180, 180};
    burst->gravity = {0, -3};
    burst->texture = "star";
    burst->startColorA = Color::FromHex("#FFD23F");
    burst->startColorB = Color::FromHex("#FF5E7E");
    // Particles stay opaque for 70% of their life and then fade out: one that lives 1.5 s starts
    // to fade at 1.05 s.
    burst->colorOverLifetime.keys = {{0, Color::White()}, {0.7f, Color::White()}, {1, Color(1, 1, 1, 0)}};
    // A fixed seed, so that the random sizes, speeds and angles don't have to differ from run to
    // run.
    burst->randomSeed = 42;
}

}  // namespace

void BuildRenderShowcase(const std::filesystem::path& iconFolder) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>()->backgroundColor = Color::FromHex("#FFF6E4");
    BuildStrokes();
    BuildBurst();
    BuildCanvas(iconFolder);
}
