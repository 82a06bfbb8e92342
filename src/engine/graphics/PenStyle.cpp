/*
 * Turns pen styles into JSON and back. Load fetches a record and passes it to PenStyle::FromJson,
 * which calls PenLayer::FromJson for each entry; PenStyle::ToJson calls PenLayer::ToJson for each
 * layer in the same way. Reading starts from the struct defaults, so writing may leave out a field
 * that is at its default or that the layer's kind and color mode do not use. The words written for
 * the enums must stay in step with those the readers compare against.
 */
#include "engine/graphics/PenStyle.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

const char* KindName(PenLayer::Kind k) { return k == PenLayer::Kind::Stamps ? "stamps" : "stroke"; }

// Pen takes the default branch here and is also what ColorModeFrom falls back to, so "pen"
// survives a round trip without a test of its own.
const char* ColorModeName(PenLayer::ColorMode m) {
    switch (m) {
        case PenLayer::ColorMode::Fixed: return "fixed";
        case PenLayer::ColorMode::Rainbow: return "rainbow";
        case PenLayer::ColorMode::Gradient: return "gradient";
        default: return "pen";
    }
}

PenLayer::ColorMode ColorModeFrom(const std::string& name) {
    if (name == "fixed") return PenLayer::ColorMode::Fixed;
    if (name == "rainbow") return PenLayer::ColorMode::Rainbow;
    if (name == "gradient") return PenLayer::ColorMode::Gradient;
    return PenLayer::ColorMode::Pen;
}

}  // namespace

// Missing keys keep the member defaults that l starts with: {"width": 3} gives a crisp stroke of
// width 3 with alpha 1. A key that is present but of a type that does not convert makes nlohmann
// throw.
PenLayer PenLayer::FromJson(const nlohmann::json& j) {
    PenLayer l;
    l.kind = j.value("kind", std::string("stroke")) == "stamps" ? Kind::Stamps : Kind::Stroke;
    l.width = j.value("width", l.width);
    l.offset = j.value("offset", l.offset);
    l.alpha = j.value("alpha", l.alpha);
    l.softness = j.value("softness", l.softness);
    // Only "add" selects Additive; any other word reads as Normal, just as an unknown kind reads
    // as Stroke.
    l.blend = j.value("blend", std::string("normal")) == "add" ? BlendMode::Additive : BlendMode::Normal;
    l.colorMode = ColorModeFrom(j.value("colorMode", std::string("pen")));
    if (j.contains("color")) l.color = Color::FromHex(j["color"].get<std::string>().c_str());
    l.lighten = j.value("lighten", l.lighten);
    if (j.contains("gradient")) l.gradient = ColorGradient::FromJson(j["gradient"]);
    l.gradientRepeat = j.value("gradientRepeat", l.gradientRepeat);
    l.hueSpacing = j.value("hueSpacing", l.hueSpacing);
    l.hueSpeed = j.value("hueSpeed", l.hueSpeed);
    l.hueJitter = j.value("hueJitter", l.hueJitter);
    l.dashLength = j.value("dashLength", l.dashLength);
    l.gapLength = j.value("gapLength", l.gapLength);
    l.taperStart = j.value("taperStart", l.taperStart);
    l.taperEnd = j.value("taperEnd", l.taperEnd);
    l.texture = j.value("texture", l.texture);
    l.spacing = j.value("spacing", l.spacing);
    l.scatter = j.value("scatter", l.scatter);
    l.sizeJitter = j.value("sizeJitter", l.sizeJitter);
    l.rotationJitter = j.value("rotationJitter", l.rotationJitter);
    l.alphaJitter = j.value("alphaJitter", l.alphaJitter);
    l.twinkle = j.value("twinkle", l.twinkle);
    return l;
}

nlohmann::json PenLayer::ToJson() const {
    // These six keys are written even at their defaults; the others depend on what the layer uses.
    nlohmann::json j = {{"kind", KindName(kind)}, {"width", width}, {"alpha", alpha}, {"softness", softness},
                        {"blend", blend == BlendMode::Additive ? "add" : "normal"},
                        {"colorMode", ColorModeName(colorMode)}};
    if (offset != 0) j["offset"] = offset;
    // Settings of an inactive color mode are not written, so a color held by a layer in Pen mode
    // reads back as white.
    if (colorMode == ColorMode::Fixed) j["color"] = ColorToHex(color);
    if (lighten != 0) j["lighten"] = lighten;
    if (colorMode == ColorMode::Gradient) {
        j["gradient"] = gradient.ToJson();
        if (gradientRepeat > 0) j["gradientRepeat"] = gradientRepeat;
    }
    if (colorMode == ColorMode::Rainbow) {
        j["hueSpacing"] = hueSpacing;
        j["hueSpeed"] = hueSpeed;
        j["hueJitter"] = hueJitter;
    }
    if (kind == Kind::Stroke) {
        // The gap only matters between dashes, so the two go together: dashLength 2 with gapLength
        // 0 writes both keys, dashLength 0 writes neither.
        if (dashLength > 0) { j["dashLength"] = dashLength; j["gapLength"] = gapLength; }
        if (taperStart > 0) j["taperStart"] = taperStart;
        if (taperEnd > 0) j["taperEnd"] = taperEnd;
    } else {
        j["texture"] = texture;
        j["spacing"] = spacing;
        j["scatter"] = scatter;
        j["sizeJitter"] = sizeJitter;
        j["rotationJitter"] = rotationJitter;
        j["alphaJitter"] = alphaJitter;
        j["twinkle"] = twinkle;
    }
    return j;
}

PenStyle PenStyle::Solid() {
    PenStyle style;
    style.layers.push_back(PenLayer{});
    return style;
}

PenStyle PenStyle::FromJson(const nlohmann::json& json) {
    PenStyle style;
    style.name = json.value("name", std::string("solid"));
    if (json.contains("layers") && json["layers"].is_array()) {
        for (const auto& layer : json["layers"]) style.layers.push_back(PenLayer::FromJson(layer));
    }
    // Missing, non-array and empty "layers" all end here, so a style read from JSON has at least
    // one layer.
    if (style.layers.empty()) style.layers.push_back(PenLayer{});
    return style;
}

nlohmann::json PenStyle::ToJson() const {
    // Starting from array() makes a style without layers write [] rather than null.
    nlohmann::json layersJson = nlohmann::json::array();
    for (const PenLayer& l : layers) layersJson.push_back(l.ToJson());
    return {{"name", name}, {"layers", layersJson}};
}

std::shared_ptr<const PenStyle> PenStyle::Load(std::string_view resourcePath) {
    const auto& record = Resources::LoadJson(resourcePath);
    // Anything but an object yields plain ink and a warning, so the caller gets a style to draw
    // with instead of null.
    if (!record.is_object()) {
        Log::Warning("pen style {} missing; drawing solid ink", resourcePath);
        return std::make_shared<const PenStyle>(Solid());
    }
    // Dumping to text and parsing again gives FromJson a separate nlohmann::json built from the
    // record.
    return std::make_shared<const PenStyle>(FromJson(nlohmann::json::parse(record.dump())));
}

}  // namespace engine
