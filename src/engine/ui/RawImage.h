#pragma once
#include <string>

#include "engine/render/Renderable.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a changing picture (a RenderTexture, by name) stretched over its rectangle, tinted by
// its colour; nothing while the picture is empty.
class RawImage : public Graphic, public Renderable {
public:
    std::string texture;

    // Whether the picture has something to show now.
    bool HasPicture() const;

    void Render(DrawContext& context) override;
    std::string TypeName() const override { return "RawImage"; }
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
