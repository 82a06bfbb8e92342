/*
 * Turns authored pen records into pens with ready templates. FromJson reads each record into a
 * PenItem, MakeTemplates builds its stroke template and, if the record describes one, its tip
 * effect template, and GennerateID numbers the finished list. Text and Number fall back to a
 * default when a field is missing or of another type, so a sparse record still gives a pen.
 * ApplyInk shares the stroke reader with the templates but sets up a line that already exists.
 */
#include "game/economy/PenResources.h"

#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/PenStyle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

using engine::Color;
using engine::ParticleSystem;

namespace {

// The match is exact and case-sensitive: "gift", an unknown word, a missing value or a non-string
// all give a coin pen.
PenType ParsePenType(const nlohmann::ordered_json& value) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (text == "Gift") return PenType::Gift;
    if (text == "LevelUp") return PenType::LevelUp;
    return PenType::Coin;
}

std::string Text(const nlohmann::ordered_json& record, const char* key, const char* fallback = "") {
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

float Number(const nlohmann::ordered_json& record, const char* key, float fallback) {
    auto found = record.find(key);
    return found != record.end() && found->is_number() ? found->get<float>() : fallback;
}

// Only an array of exactly two elements is taken; a single number or a list of three gives the
// fallback.
ParticleSystem::Range NumberRange(const nlohmann::ordered_json& record, const char* key, ParticleSystem::Range fallback) {
    auto found = record.find(key);
    if (found == record.end() || !found->is_array() || found->size() != 2) return fallback;
    return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

// A style given inline, or by the resource path of a style record.
std::shared_ptr<const engine::PenStyle> StrokeStyle(const nlohmann::ordered_json& stroke) {
    auto style = stroke.find("style");
    if (style == stroke.end()) return std::make_shared<const engine::PenStyle>(engine::PenStyle::Solid());
    if (style->is_string()) return engine::PenStyle::Load(style->get<std::string>());
    return std::make_shared<const engine::PenStyle>(engine::PenStyle::FromJson(nlohmann::json(*style)));
}

// A stroke record in parsed form. MakeTemplates reads it once and the template callback keeps a
// copy, so all strokes of a pen share one style object.
struct StrokeLook {
    Color color;
    float width;
    std::shared_ptr<const engine::PenStyle> style;
};

StrokeLook ReadStroke(const nlohmann::ordered_json& stroke) {
    return {Color::FromHex(Text(stroke, "color", "#000000").c_str()), Number(stroke, "width", 0.1f), StrokeStyle(stroke)};
}

void SetUpTipEffect(ParticleSystem& particles, const nlohmann::ordered_json& effect) {
    particles.loop = true;
    particles.playOnAwake = true;
    particles.simulateInWorldSpace = true;  // the sparks stay where the pen has been
    particles.shape = ParticleSystem::Shape::Circle;
    particles.radius = 0.05f;
    particles.texture = Text(effect, "texture", "circle/6");
    // Only the exact word "add" gives additive blending; a missing or different value blends
    // normally.
    particles.blend = Text(effect, "blend") == "add" ? engine::BlendMode::Additive : engine::BlendMode::Normal;
    particles.rateOverTime = Number(effect, "rate", 20);
    particles.startLifetime = NumberRange(effect, "lifetime", {0.5f, 0.5f});
    particles.startSpeed = NumberRange(effect, "speed", {0.2f, 0.4f});
    particles.startSize = NumberRange(effect, "size", {0.05f, 0.08f});
    // The two colours are taken as a pair or not at all; otherwise the particle system keeps the
    // start colours it already has. Gravity below follows the same rule.
    auto colors = effect.find("colors");
    if (colors != effect.end() && colors->is_array() && colors->size() == 2) {
        particles.startColorA = Color::FromHex((*colors)[0].get<std::string>().c_str());
        particles.startColorB = Color::FromHex((*colors)[1].get<std::string>().c_str());
    }
    auto gravity = effect.find("gravity");
    if (gravity != effect.end() && gravity->is_array() && gravity->size() == 2) {
        particles.gravity = {(*gravity)[0].get<float>(), (*gravity)[1].get<float>()};
    }
    // Keys pair a point in the particle's life with a value: alpha runs from 1 to 0 and size from
    // 1 to 0.3, so each spark fades and shrinks until it ends.
    particles.colorOverLifetime.keys = {{0, Color::White()}, {1, Color::White().WithAlpha(0)}};
    particles.sizeOverLifetime.keys = {{0, 1}, {1, 0.3f}};
}

// The pen is held weakly: the templates belong to the pen list that owns the pen.
template <class SetUp>
std::shared_ptr<const engine::Template> MakeTemplate(const std::shared_ptr<PenItem>& pen, const std::string& name,
                                                     SetUp setUp, const PenResources::Dressing* dressing) {
    // A shared pointer captured by the callback would close a ring from pen to template to
    // callback and back to the pen, and none of them would be freed.
    std::weak_ptr<PenItem> weakPen = pen;
    // The dressing is reached through a pointer and read when an object is built, so one assigned
    // after the pens were loaded still takes effect. It runs after setUp because it may need the
    // line or particle component, and it is skipped when the pen is gone or no dressing is set.
    return engine::Template::Make(name, [weakPen, setUp, dressing](engine::GameObject& root) {
        setUp(root);
        auto owner = weakPen.lock();
        if (owner && *dressing) (*dressing)(root, *owner);
    });
}

// "Gold Glitter" is shown through the term "PEN_GOLD_GLITTER".
std::string NameTerm(const std::string& name) {
    std::string term = "PEN_";
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (const char c : name) term += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return term;
}

void MakeTemplates(const std::shared_ptr<PenItem>& pen) {
    const StrokeLook look = ReadStroke(pen->stroke);
    pen->skin = MakeTemplate(pen, pen->name + " Stroke", [look](engine::GameObject& root) {
        auto* line = root.AddComponent<engine::LineRenderer>();
        line->color = look.color;
        line->SetWidth(look.width);
        line->SetStyle(look.style);
    }, &PenResources::dressStroke);
    // A record without a tip effect arrives here as JSON null, and the pen's effect stays unset.
    if (!pen->tipEffect.is_object()) return;
    // The callback gets its own copy of the record, so setting up the particles does not depend on
    // the pen still being alive.
    const nlohmann::ordered_json effect = pen->tipEffect;
    pen->effect = MakeTemplate(pen, pen->name + " Effect", [effect](engine::GameObject& root) {
        SetUpTipEffect(*root.AddComponent<ParticleSystem>(), effect);
    }, &PenResources::dressEffect);
}

}  // namespace

std::shared_ptr<PenResources> PenResources::Load(std::string_view path) {
    const auto& record = engine::Resources::LoadJson(path);
    if (!record.is_object()) {
        engine::Log::Error("Pen list {} is missing", path);
        return std::make_shared<PenResources>();
    }
    return FromJson(record);
}

std::shared_ptr<PenResources> PenResources::FromJson(const nlohmann::ordered_json& record) {
    auto resources = std::make_shared<PenResources>();
    auto pens = record.find("pens");
    if (pens == record.end() || !pens->is_array()) return resources;
    for (const auto& entry : *pens) {
        // A skipped entry uses up no id, so the pens after it move up: if entry 1 is skipped,
        // entry 2 becomes pen 1 and takes over the profile state stored at position 1.
        if (!entry.is_object()) {
            engine::Log::Error("Pen list entry {} is not a record", resources->listPens.size());
            continue;
        }
        auto pen = std::make_shared<PenItem>();
        pen->name = Text(entry, "name");
        pen->nameTerm = NameTerm(pen->name);
        pen->lockItem = Text(entry, "lockItem");
        pen->unlockItem = Text(entry, "unlockItem");
        pen->pentype = ParsePenType(entry.value("pentype", nlohmann::ordered_json()));
        pen->stroke = entry.value("stroke", nlohmann::ordered_json::object());
        pen->tipEffect = entry.value("tipEffect", nlohmann::ordered_json());
        // Has to follow the assignments above, since the templates are built from the name, stroke
        // and tip effect, and precede the move below, which empties the local pointer.
        MakeTemplates(pen);
        resources->listPens.push_back(std::move(pen));
    }
    // Ids are given once the list is complete and match the positions PenManager::Load assigns.
    resources->GennerateID();
    return resources;
}

void PenResources::ApplyInk(engine::LineRenderer& line, const PenItem& pen, float scale) {
    const StrokeLook look = ReadStroke(pen.stroke);
    line.color = look.color;
    line.SetWidth(look.width * scale);
    line.SetStyle(look.style);
}

void PenResources::GennerateID() {
    for (size_t i = 0; i < listPens.size(); ++i) listPens[i]->id = static_cast<std::int32_t>(i);
}
