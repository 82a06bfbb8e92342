#pragma once
#include "engine/math/Color.h"

// The game's colours: dark ink outlines on cream paper, with a few bright accents.
class Palette {
public:
    static engine::Color Ink() { return engine::Color::FromHex("#3B2F4A"); }
    static engine::Color Cream() { return engine::Color::FromHex("#FFF3D6"); }
    static engine::Color Yellow() { return engine::Color::FromHex("#FFD23F"); }
    static engine::Color Green() { return engine::Color::FromHex("#6BCB77"); }
    static engine::Color Blue() { return engine::Color::FromHex("#4D96FF"); }
    static engine::Color Coral() { return engine::Color::FromHex("#E84A5F"); }
    static engine::Color Sky() { return engine::Color::FromHex("#9FD8F0"); }
    static engine::Color Gold() { return engine::Color::FromHex("#F4B400"); }
};
