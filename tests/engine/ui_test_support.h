#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

// A 1080 x 1920 screen with one canvas (scale 1: canvas units are screen pixels), an event
// system and scripted pointer input, ticked at 60 frames per second.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        world.AddFrameHook(engine::FramePhase::BeforeUpdate, [] { engine::Input::BeginFrame(); });
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiTest() override { engine::Input::Reset(); }

    engine::Canvas* MakeCanvas(const char* name, int sortingOrder) {
        auto* c = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A rectangle centred on a screen point, under a canvas root or another rectangle
    // whose centre is at the screen centre unless given.
    engine::GameObject* MakeRect(engine::Transform& parent, const char* name, engine::Vec2 centre, engine::Vec2 size,
                                 engine::Vec2 parentCentre = {540, 960}) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent);
        go->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        go->transform().SetSizeDelta(size);
        go->transform().SetAnchoredPosition(centre - parentCentre);
        return go;
    }
    engine::GameObject* MakeGraphic(engine::Transform& parent, const char* name, engine::Vec2 centre,
                                    engine::Vec2 size) {
        engine::GameObject* go = MakeRect(parent, name, centre, size);
        go->AddComponent<engine::Graphic>();
        return go;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(1.0 / 60);
    }
    void Pointer(engine::Input::PointerEvent event, engine::Vec2 at) {
        engine::Input::QueuePointer(event, at);
        Frames(1);
    }
    void Down(engine::Vec2 at) { Pointer(engine::Input::PointerEvent::Down, at); }
    void MoveTo(engine::Vec2 at) { Pointer(engine::Input::PointerEvent::Move, at); }
    void Up(engine::Vec2 at) { Pointer(engine::Input::PointerEvent::Up, at); }
    // A drag in equal steps, one frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) MoveTo(engine::Vec2::Lerp(from, to, float(i) / steps));
    }

    engine::World world;
    engine::Canvas* canvas = nullptr;
};
