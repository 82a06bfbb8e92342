/*
 * Builds the showcase scene, lets it play for some frames and saves a picture of it as a PNG. With
 * --window the scene runs in a game window, and without it the world is ticked directly and a
 * software renderer draws one frame, which can be cropped. On both paths the World is made before
 * BuildRenderShowcase, which is handed no world and fills the current one.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <vector>

#include "RenderShowcase.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/window/GameWindow.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Draws the renderer's showcase scene"};
    std::string out = "/tmp/render-demo.png";
    int width = 1080, height = 1920, frames = 20;
    bool window = false;
    std::vector<int> crop;
    app.add_option("--out", out, "PNG file to write");
    app.add_option("--width", width);
    app.add_option("--height", height);
    auto* framesOption = app.add_option("--frames", frames, "frames of 1/60 s played before the picture is taken "
                                                              "(with --window: frames shown before closing)");
    app.add_flag("--window", window, "show the scene in a window instead");
    app.add_option("--crop", crop, "x y w h: write only this part of the frame (pixels, from the top-left)")
        ->expected(4);
    CLI11_PARSE(app, argc, argv);

    World world;
    if (window) {
        auto gameWindow = GameWindow::Open({});
        if (!gameWindow) return 1;
        BuildRenderShowcase(DOODLE_RENDER_DEMO_ICONS);
        // The count tells whether --frames was typed, which the default of 20 can't show. Without
        // it the window runs freely and no PNG is written.
        if (framesOption->count() == 0) {
            gameWindow->Run(world);
            return 0;
        }
        for (int i = 0; i < frames && !world.quitRequested(); ++i) gameWindow->RunFrame(world);
        // The window's own frame, read back before it is shown.
        gameWindow->renderer().RenderFrame(world);
        return gameWindow->renderer().WritePng(out) ? 0 : 1;
    }
    Input::SetScreenSize(width, height);
    BuildRenderShowcase(DOODLE_RENDER_DEMO_ICONS);
    // The step is fixed rather than measured, so the default 20 frames play a third of a second
    // however long they take to compute.
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60);
    auto renderer = Renderer::CreateSoftware(width, height);
    if (!renderer) return 1;
    renderer->RenderFrame(world);
    // The vector stays empty unless --crop was given, and the parser rejects a wrong number of
    // values.
    if (crop.size() != 4) return renderer->WritePng(out) ? 0 : 1;
    PixelImage frame = renderer->ReadPixels();
    PixelImage part(crop[2], crop[3]);
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            // Positions outside the frame repeat its border pixel: with a frame 1080 wide, a crop
            // from x 1000 reads column 1079 from x = 79 on.
            int fx = std::clamp(crop[0] + x, 0, frame.width - 1), fy = std::clamp(crop[1] + y, 0, frame.height - 1);
            part.at(x, y) = frame.at(fx, fy);
        }
    }
    return PngWriter::Write(part, out) ? 0 : 1;
}
