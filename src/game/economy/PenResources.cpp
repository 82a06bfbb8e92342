#include "game/economy/PenResources.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/economy/PenLook.h"

namespace {

PenType ParsePenType(const nlohmann::ordered_json& value) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (text == "Gift") return PenType::Gift;
    if (text == "LevelUp") return PenType::LevelUp;
    return PenType::Coin;
}

std::string Text(const nlohmann::ordered_json& record, const char* key) {
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The pen is held weakly: templates outlive nothing but the pen list that owns the pen.
std::shared_ptr<const engine::Template> MakeTemplate(const std::shared_ptr<PenItem>& pen, std::string suffix,
                                                     const nlohmann::ordered_json& look,
                                                     const PenResources::Dressing* dressing) {
    std::weak_ptr<PenItem> weakPen = pen;
    return engine::Template::Make(pen->name + suffix, [weakPen, look, dressing](engine::GameObject& root) {
        root.AddComponent<PenLook>(look);
        auto owner = weakPen.lock();
        if (owner && *dressing) (*dressing)(root, *owner);
    });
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
        if (!entry.is_object()) {
            engine::Log::Error("Pen list entry {} is not a record", resources->listPens.size());
            continue;
        }
        auto pen = std::make_shared<PenItem>();
        pen->name = Text(entry, "name");
        pen->lockItem = Text(entry, "lockItem");
        pen->unlockItem = Text(entry, "unlockItem");
        pen->pentype = ParsePenType(entry.value("pentype", nlohmann::ordered_json()));
        pen->stroke = entry.value("stroke", nlohmann::ordered_json::object());
        pen->tipEffect = entry.value("tipEffect", nlohmann::ordered_json());
        pen->skin = MakeTemplate(pen, "Stroke", pen->stroke, &dressStroke);
        if (pen->tipEffect.is_object()) pen->effect = MakeTemplate(pen, "Effect", pen->tipEffect, &dressEffect);
        resources->listPens.push_back(std::move(pen));
    }
    resources->GennerateID();
    return resources;
}

void PenResources::GennerateID() {
    for (size_t i = 0; i < listPens.size(); ++i) listPens[i]->id = static_cast<std::int32_t>(i);
}
