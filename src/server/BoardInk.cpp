#include "server/BoardInk.h"

#include "recognizer/BoardTrace.h"

namespace server {

double BoardInk::PixelsPerUnit(const WritingGuide& guide) {
    // The guide's height is half the screen's.
    return 2.0 * guide.height / (2.0 * kCameraHalfHeight);
}

recognizer::InkStrokes BoardInk::ToWorld(const InkRequest& request) {
    const double pixelsPerUnit = PixelsPerUnit(request.writingGuide);
    const double centreX = request.writingGuide.width / 2.0;
    recognizer::InkStrokes world;
    world.reserve(request.ink.size());
    for (const ScreenStroke& stroke : request.ink) {
        if (stroke.empty()) continue;
        recognizer::InkStroke samples;
        samples.reserve(stroke.size());
        // The ink's y is measured downward from the screen's middle, where
        // the camera looks; the world's y grows upward.
        for (const ScreenSample& s : stroke)
            samples.push_back({(s.x - centreX) / pixelsPerUnit, -static_cast<double>(s.y) / pixelsPerUnit});
        world.push_back(recognizer::BoardTrace::KeepBoardPoints(samples));
    }
    return world;
}

}  // namespace server
