/*
 * Turns a JSON list of particle effects into object templates. Load parses the list and hands each
 * record to FromJson, whose template builder adds one child object per emitter. ReadEmitter then
 * fills that child's particle system through the Fields table, which maps JSON keys to setters.
 * Emitter values are converted inside the builder, not while the list is parsed.
 */
#include "game/ui/ParticleEffectTemplates.h"

#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

using engine::ParticleSystem;
using nlohmann::json;

namespace {

// A pair gives the two ends, so [1, 3] becomes {1, 3}; a single number gives both, so 2 becomes
// {2, 2}. An array of another length falls through to get<float>(), which throws.
ParticleSystem::Range RangeOf(const json& value) {
    if (value.is_array() && value.size() == 2) return {value[0].get<float>(), value[1].get<float>()};
    const float single = value.get<float>();
    return {single, single};
}

// Matching is case-sensitive, and an unknown name becomes Point without a log entry.
ParticleSystem::Shape ShapeOf(const std::string& name) {
    if (name == "circle") return ParticleSystem::Shape::Circle;
    if (name == "cone") return ParticleSystem::Shape::Cone;
    return ParticleSystem::Shape::Point;
}

engine::Color ColorOf(const json& value) { return engine::Color::FromHex(value.get<std::string>().c_str()); }

using FieldReader = std::function<void(ParticleSystem&, const json&)>;

// Built once, on the first call. Supporting another emitter field takes one more entry here;
// ReadEmitter reports keys that are not in the map.
const std::map<std::string, FieldReader, std::less<>>& Fields() {
    static const std::map<std::string, FieldReader, std::less<>> fields{
        {"duration", [](ParticleSystem& p, const json& v) { p.duration = v.get<float>(); }},
        {"loop", [](ParticleSystem& p, const json& v) { p.loop = v.get<bool>(); }},
        {"rateOverTime", [](ParticleSystem& p, const json& v) { p.rateOverTime = v.get<float>(); }},
        {"bursts",
         [](ParticleSystem& p, const json& v) {
             // The authored list replaces the bursts already set instead of adding to them. A
             // missing time becomes 0 and a missing count 10, so a record holding only a count of
             // 5 is a burst of 5 at time 0.
             p.bursts.clear();
             for (const json& b : v) p.bursts.push_back({b.value("time", 0.f), b.value("count", 10)});
         }},
        {"maxParticles", [](ParticleSystem& p, const json& v) { p.maxParticles = v.get<int>(); }},
        {"shape", [](ParticleSystem& p, const json& v) { p.shape = ShapeOf(v.get<std::string>()); }},
        {"radius", [](ParticleSystem& p, const json& v) { p.radius = v.get<float>(); }},
        {"coneAngle", [](ParticleSystem& p, const json& v) { p.coneAngle = v.get<float>(); }},
        {"coneDirection", [](ParticleSystem& p, const json& v) { p.coneDirection = v.get<float>(); }},
        {"startLifetime", [](ParticleSystem& p, const json& v) { p.startLifetime = RangeOf(v); }},
        {"startSpeed", [](ParticleSystem& p, const json& v) { p.startSpeed = RangeOf(v); }},
        {"startSize", [](ParticleSystem& p, const json& v) { p.startSize = RangeOf(v); }},
        {"startRotation", [](ParticleSystem& p, const json& v) { p.startRotation = RangeOf(v); }},
        {"angularVelocity", [](ParticleSystem& p, const json& v) { p.angularVelocity = RangeOf(v); }},
        {"startColorA", [](ParticleSystem& p, const json& v) { p.startColorA = ColorOf(v); }},
        {"startColorB", [](ParticleSystem& p, const json& v) { p.startColorB = ColorOf(v); }},
        {"gravity", [](ParticleSystem& p, const json& v) { p.gravity = {v[0].get<float>(), v[1].get<float>()}; }},
        {"drag", [](ParticleSystem& p, const json& v) { p.drag = v.get<float>(); }},
        {"colorOverLifetime",
         [](ParticleSystem& p, const json& v) { p.colorOverLifetime = engine::ColorGradient::FromJson(v); }},
        {"sizeOverLifetime",
         [](ParticleSystem& p, const json& v) { p.sizeOverLifetime = engine::FloatCurve::FromJson(v); }},
        {"texture", [](ParticleSystem& p, const json& v) { p.texture = v.get<std::string>(); }},
        {"additive",
         [](ParticleSystem& p, const json& v) {
             p.blend = v.get<bool>() ? engine::BlendMode::Additive : engine::BlendMode::Normal;
         }},
        {"sortingOrder", [](ParticleSystem& p, const json& v) { p.sortingOrder = v.get<int>(); }},
    };
    return fields;
}

// Keys that are not emitter settings, passed over without an error. "_name" is one of them;
// FromJson reads it for the child's name.
bool Ignored(const std::string& key) { return key == "comment" || key.starts_with("_"); }

// An emitter never starts by itself: the list shows and plays it when a screen asks.
void ReadEmitter(ParticleSystem& emitter, const json& record, const std::string& effectName) {
    emitter.playOnAwake = false;
    // nlohmann::json iterates object keys in sorted order, not file order, so no setter may rely
    // on another having run first. Fields absent from the record keep the values the component was
    // created with.
    for (const auto& [key, value] : record.items()) {
        if (Ignored(key)) continue;
        auto field = Fields().find(key);
        if (field == Fields().end()) {
            engine::Log::Error("particle effect {}: unknown emitter field '{}'", effectName, key);
            continue;
        }
        field->second(emitter, value);
    }
}

}  // namespace

std::shared_ptr<const engine::Template> ParticleEffectTemplates::FromJson(const json& effect) {
    // Defaults cover missing keys only: value() throws when the record is not an object or the
    // name is not a string.
    const std::string name = effect.value("name", std::string("Effect"));
    const json emitters = effect.value("emitters", json::array());
    // Name and emitters are captured by value, so the builder does not depend on the effect
    // record, which belongs to a list local to Load.
    return engine::Template::Make(name, [name, emitters](engine::GameObject& root) {
        for (size_t i = 0; i < emitters.size(); ++i) {
            const json& record = emitters[i];
            // An unnamed emitter is called after the effect and its index: the second one of
            // "Coins" becomes "Coins1".
            engine::GameObject* layer =
                engine::GameObject::Create(record.value("_name", name + std::to_string(i)), &root.transform());
            ReadEmitter(*layer->AddComponent<ParticleSystem>(), record, name);
        }
    });
}

std::vector<std::shared_ptr<const engine::Template>> ParticleEffectTemplates::Load(std::string_view path) {
    std::vector<std::shared_ptr<const engine::Template>> templates;
    // The false argument turns parse exceptions off; malformed text yields a discarded value,
    // which fails is_object() below and takes the error path.
    const json list = json::parse(engine::Resources::ReadText(path), nullptr, false);
    // The contains check must come before list["effects"], since operator[] on a const json object
    // requires the key to exist.
    if (!list.is_object() || !list.contains("effects")) {
        engine::Log::Error("particle effects: {} is missing or unreadable", path);
        return templates;
    }
    for (const json& effect : list["effects"]) templates.push_back(FromJson(effect));
    return templates;
}
