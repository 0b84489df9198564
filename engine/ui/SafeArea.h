// The part of the screen the interface may use: a tall phone (taller than 9:19) has a notch
// or a camera hole at the top, a gesture bar at the bottom and rounded corners, so interface
// content keeps inside insets there. Other shapes use the whole screen. Pixels, y down.
#pragma once
#include "engine/core/Math.h"

namespace engine::ui {

struct SafeArea {
    float top = 0, bottom = 0, left = 0, right = 0;  // insets from the screen's edges
    float cornerRadius = 0;                          // of the screen's corners

    // The safe area of a screen of this size.
    static SafeArea ForScreen(const Vec2& size) {
        SafeArea area;
        if (size.x <= 0 || size.y / size.x <= 19.0f / 9.0f) return area;
        area.cornerRadius = 0.09f * size.x;
        area.top = std::max(0.04f * size.y, area.cornerRadius);
        area.bottom = 0.02f * size.y;
        return area;
    }
    bool IsEmpty() const { return top == 0 && bottom == 0 && left == 0 && right == 0 && cornerRadius == 0; }
    // Whether the rectangle [x0, x1] x [y0, y1] lies inside the safe area of a screen of this size.
    bool Contains(const Vec2& screen, float x0, float y0, float x1, float y1, float tolerance = 1.0f) const {
        if (x0 < left - tolerance || y0 < top - tolerance || x1 > screen.x - right + tolerance ||
            y1 > screen.y - bottom + tolerance)
            return false;
        if (cornerRadius <= 0) return true;
        const float r = cornerRadius;
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (const Vec2& p : corners) {
            const float cx = std::clamp(p.x, r, screen.x - r), cy = std::clamp(p.y, r, screen.y - r);
            const float dx = p.x - cx, dy = p.y - cy;
            if (dx * dx + dy * dy > (r + tolerance) * (r + tolerance)) return false;
        }
        return true;
    }
};

}  // namespace engine::ui
