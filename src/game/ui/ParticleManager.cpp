/*
 * Keeps one hidden instance per effect template and lets callers drive each by its index. Awake
 * claims the single-instance slot and makes sure there are templates, then Start turns them into
 * the instances in listEffect. The calls that take a number find their instance through Effect, so
 * a number outside the list does nothing, and neither does a call made before Start has filled it.
 */
#include "game/ui/ParticleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ParticleEffectTemplates.h"

using engine::InstancePolicy;
using engine::ParticleSystem;
using engine::SingleInstance;

ParticleManager* ParticleManager::instance() { return SingleInstance<ParticleManager>::Get(); }

void ParticleManager::Awake() {
    // A duplicate leaves here with registered_ still false, so its OnDestroy does not unregister
    // the instance that holds the slot.
    if (!SingleInstance<ParticleManager>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    if (!GetComponent<engine::Canvas>()) gameObject().AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    // Templates set before Awake are kept; the load only fills an empty list.
    if (listEffectPrefab.empty()) listEffectPrefab = ParticleEffectTemplates::Load();
}

void ParticleManager::Start() {
    for (const auto& prefab : listEffectPrefab) {
        engine::GameObject* effect = engine::Instantiate(prefab, &transform());
        effect->SetActive(false);
        listEffect.emplace_back(effect);
    }
}

void ParticleManager::OnDestroy() {
    if (registered_) SingleInstance<ParticleManager>::Unregister(this);
}

engine::GameObject* ParticleManager::Effect(int number) const {
    if (number < 0 || number >= static_cast<int>(listEffect.size())) return nullptr;
    return listEffect[number].get();
}

void ParticleManager::PlayEffect(int number) {
    engine::GameObject* effect = Effect(number);
    if (!effect) return;
    effect->SetActive(true);
    for (ParticleSystem* emitter : effect->GetComponentsInChildren<ParticleSystem>()) {
        // Stopping first makes an effect that is still running begin again instead of carrying on.
        emitter->Stop(true);
        emitter->Play();
    }
}

void ParticleManager::PlayEffectAt(int number, engine::Vec3 position) {
    // The move comes first so that the emitters start at the new place.
    if (engine::GameObject* effect = Effect(number)) effect->transform().SetPosition(position);
    PlayEffect(number);
}

void ParticleManager::StopEffect(int number) {
    engine::GameObject* effect = Effect(number);
    if (!effect) return;
    for (ParticleSystem* emitter : effect->GetComponentsInChildren<ParticleSystem>(true)) emitter->Stop(true);
}

void ParticleManager::ShowEffect(int number) {
    if (engine::GameObject* effect = Effect(number)) effect->SetActive(true);
}

void ParticleManager::HideEffect(int number) {
    if (engine::GameObject* effect = Effect(number)) effect->SetActive(false);
}

void ParticleManager::WriteState(nlohmann::json& out) const {
    nlohmann::json prefabs = nlohmann::json::array();
    // A null template is written as an empty name, so that array positions still match effect
    // numbers.
    for (const auto& prefab : listEffectPrefab) prefabs.push_back(prefab ? prefab->name() : std::string());
    out["listEffectPrefab"] = prefabs;
    nlohmann::json effects = nlohmann::json::array();
    for (const auto& effect : listEffect) {
        engine::GameObject* object = effect.get();
        effects.push_back({{"name", object ? object->name() : std::string()},
                           {"active", object && object->activeSelf()}});
    }
    out["listEffect"] = effects;
}
