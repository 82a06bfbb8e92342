#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "game/economy/PenType.h"

// One pen of the pen list: how its strokes look, its pen-tip effect, its icons and how it is won.
// The runtime flags mirror the stored state of the pen.
class PenItem {
public:
    std::int32_t id = 0;                          // position in the pen list
    std::string name;                             // the pen's English name
    std::string nameTerm;                         // term of the name shown in the pen list
    std::shared_ptr<const engine::Template> skin;    // every new stroke is made from it
    std::shared_ptr<const engine::Template> effect;  // follows the pen tip; none for plain pens
    std::string lockItem;    // image resource of the icon while the pen has not been given
    std::string unlockItem;  // image resource of the icon once given, and in reward panels
    bool unlock = false;     // the pen can be drawn with
    bool receive = false;    // the pen has been given
    PenType pentype = PenType::Coin;
    nlohmann::ordered_json stroke;     // the ink as authored: colour, width and pen style
    nlohmann::ordered_json tipEffect;  // particle settings of the pen-tip effect; null when none

    void Unlock() { unlock = true; }
    void Receive() { receive = true; }
};
