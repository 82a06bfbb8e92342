#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vec3.h"

// The shared particle effects of the whole run: when it starts, one hidden copy of each
// template of the list, on an overlay canvas of its own above every screen. Screens move, show,
// play, stop and hide an effect by its number in the list:
//   0 prize sparkles, 1 coin burst, 2 hint stars, 3 confetti, 4 chest glow, 5 pen ribbons.
class ParticleManager : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::Template>> listEffectPrefab;
    std::vector<engine::Ref<engine::GameObject>> listEffect;

    // Effects drawn above the screens' own canvases.
    static constexpr int kSortingOrder = 100;

    static ParticleManager* instance();

    // The effect of that number; none when there is no such effect.
    engine::GameObject* Effect(int number) const;
    // Shows the effect and starts every emitter of it from the start.
    void PlayEffect(int number);
    // Moves the effect to a world position (a screen object's position) first.
    void PlayEffectAt(int number, engine::Vec3 position);
    // Ends the effect's emission and clears its particles; it stays shown.
    void StopEffect(int number);
    void ShowEffect(int number);
    void HideEffect(int number);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ParticleManager"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool registered_ = false;
};
