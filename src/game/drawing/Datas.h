#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/drawing/Request.h"

// The body of a recognition request: its input type and its one request.
class Datas {
public:
    std::int32_t input_type = 0;
    std::vector<Request> requests;

    // The record for the board's ink on the current screen.
    static Datas ForInk(std::shared_ptr<const Ink> ink);

    nlohmann::ordered_json GetData() const;
};
