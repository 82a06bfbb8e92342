#pragma once
#include "engine/core/Component.h"

// Sits on an animated object of a chapter picture and, when the object starts, plays the sound
// that matches the animation on its first track, holding the music back while it plays.
class SoundVfxController : public engine::Component {
public:
    void Start() override;
    std::string TypeName() const override { return "SoundVfxController"; }
};
