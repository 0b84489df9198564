// A world with the interface system on a 1080 x 1920 screen, and pointer gestures that
// drive it frame by frame.
#pragma once

#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiFixture {
    World world;
    UiSystem& ui = UiSystem::Get(world);
    static constexpr float Dt = 1.0f / 60.0f;

    explicit UiFixture(Vec2 screen = {1080, 1920}) { ui.SetScreenSize(screen); }

    void Frame(const UiInput& input) {
        ui.SetInput(input);
        world.Tick(Dt);
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(UiInput{});
    }
    void Down(Vec2 p) {
        UiInput in;
        in.position = p;
        in.present = in.down = in.held = true;
        Frame(in);
    }
    void Move(Vec2 p) {
        UiInput in;
        in.position = p;
        in.present = in.held = true;
        Frame(in);
    }
    void Up(Vec2 p) {
        UiInput in;
        in.position = p;
        in.present = in.up = true;
        Frame(in);
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Down at from, moves in steps to to, then up there.
    void Drag(Vec2 from, Vec2 to, int steps = 6, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(glm::mix(from, to, float(i) / float(steps)));
        if (release) Up(to);
    }
};

// A button of the given size centred at a canvas-unit point of a root canvas.
inline Button& ButtonAt(World& world, Transform* parent, Vec2 centre, Vec2 size, const char* name = "Button") {
    Button& b = CreateButton(world, name, parent, Color::White(), 0);
    RectOf(b).Place({0, 0}, size, centre);
    return b;
}

struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

}  // namespace uitest
