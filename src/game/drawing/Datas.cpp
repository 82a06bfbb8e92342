/*
 * Wraps the ink and a screen-sized writing guide in a single request, and turns the record into
 * JSON.
 */
#include "game/drawing/Datas.h"

Datas Datas::ForInk(std::shared_ptr<const Ink> ink) {
    Request request;
    request.writing_guide = Writing_guide::ForScreen();
    request.ink = std::move(ink);
    Datas datas;
    datas.requests.push_back(std::move(request));
    return datas;
}

nlohmann::ordered_json Datas::GetData() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Request& request : requests) list.push_back(request.GetRequest());
    // The ordered type keeps keys as inserted, so "input_type" is written before "requests".
    nlohmann::ordered_json data;
    data["input_type"] = input_type;
    data["requests"] = std::move(list);
    return data;
}
