/*
 * Checks how SDL window, mouse, finger and key events turn into engine input and world state. Each
 * test builds events by hand and passes them through the translator, then calls Input::BeginFrame
 * before asking Input what happened in that frame. Pausing and quitting go straight to the world
 * and are read without a new frame, while full screen and resizing come back as the translator's
 * return value.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/WindowEventTranslator.h"

using namespace engine;

namespace {

// A high-DPI window: 540 x 960 points drawn on 1080 x 1920 pixels.
class RenderWindowEvents : public ::testing::Test {
protected:
    // Pixels come first, then points, which makes 2 pixels per point. Input is shared static
    // state, so it is reset both before and after each test.
    void SetUp() override {
        Input::Reset();
        events.SetSizes(1080, 1920, 540, 960);
    }
    void TearDown() override { Input::Reset(); }

    WindowEventTranslator::WindowAction Send(SDL_Event event) { return events.Handle(event, world); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that belongs to the
        // event's type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x; e.motion.y = y; e.motion.which = which;
        } else {
            e.button.x = x; e.button.y = y; e.button.button = SDL_BUTTON_LEFT; e.button.which = which;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1 with y down, unlike the mouse's
    // whole points.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        return e;
    }

    World world;
    WindowEventTranslator events;
};

TEST_F(RenderWindowEvents, MouseBecomesThePointerInDrawablePixelsWithYUp) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A point covers 2 x 2 pixels and the pointer goes to its middle: point 0 gives x = 1, and y =
    // 1920 - 1 = 1919 once flipped. Below, (270, 480) gives 541 and 1920 - 961 = 959.
    EXPECT_NEAR(Input::mousePosition().x, 1, 0.01);
    EXPECT_NEAR(Input::mousePosition().y, 1919, 0.01);
    Send(Mouse(SDL_MOUSEMOTION, 270, 480));
    Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::mousePosition().x, 541, 0.01);
    EXPECT_NEAR(Input::mousePosition().y, 959, 0.01);
}

TEST_F(RenderWindowEvents, FirstFingerIsThePointerAndEveryFingerATouch) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // the mouse copy of a touch
    Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 88, 0.5f, 0.5f));
    Input::BeginFrame();
    // The mouse copy adds no touch and does not move the pointer, which would otherwise be near x
    // = 21.
    EXPECT_EQ(Input::touchCount(), 2);
    // SDL's ids 77 and 88 are replaced by small numbers in the order the fingers came down.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480; fractions need no half-point shift.
    EXPECT_NEAR(Input::mousePosition().x, 270, 0.01);
    EXPECT_NEAR(Input::mousePosition().y, 480, 0.01);
    Send(Finger(SDL_FINGERMOTION, 88, 0.9f, 0.1f));  // the second finger moves, the pointer stays
    Input::BeginFrame();
    EXPECT_NEAR(Input::mousePosition().x, 270, 0.01);
    Send(Finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lifted finger stays in the list for the frame that reports its end, so that frame can
    // still read it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(RenderWindowEvents, ClosingQuitsAndFocusPausesAndResumes) {
    std::vector<bool> pauses;
    world.AddPauseListener([&](bool paused) { pauses.push_back(paused); });
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(world.paused());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(world.paused());
    // Losing focus and being minimized make one pause, and the two events of coming back make one
    // resume; listeners hear changes, not events.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.quitRequested());
    Send(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(RenderWindowEvents, KeysMapToKeyCodesAndF11AsksForFullScreen) {
    EXPECT_EQ(Send(Key(SDLK_ESCAPE)), WindowEventTranslator::WindowAction::None);
    EXPECT_EQ(Send(Key(SDLK_F11)), WindowEventTranslator::WindowAction::ToggleFullscreen);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // F11 is still passed on as a key besides asking for full screen.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    // The Back key has no usable key code here and is recognised by its scancode. It has to count
    // as a new press of Escape although no key-up was sent for the first.
    Send(Key(SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowEventTranslator::WindowAction::Resized);
}

}  // namespace
