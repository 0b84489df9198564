// Drawing for the plotting tools (reportplot, balanceplot): rectangles, lines, dots and text
// in picture pixels on a draw list, rasterised on the CPU with supersampling, and the round
// axis steps and short number labels both tools print.
#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/text/Font.h"

#include <string>

namespace plot {

class Canvas {
public:
    Canvas(engine::Font& font, float scale);
    engine::DrawList2D list;

    void Rect(float x0, float y0, float x1, float y1, const engine::Color& c);
    void Line(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& c);
    void Dot(engine::Vec2 p, float r, const engine::Color& c) { Rect(p.x - r, p.y - r, p.x + r, p.y + r, c); }
    float TextWidth(const std::string& s, float size);
    // Text on a baseline; align 0 left, 0.5 centred, 1 right.
    void Text(const std::string& s, float x, float baseline, float size, const engine::Color& c, float align = 0);
    // The picture, `width` x `height` (the canvas's scale is its supersampling).
    engine::Image Resolve(int width, int height);

private:
    void Plain();
    engine::Font& m_Font;
    float m_Scale;
};

// A round step for about `count` ticks up to `top`: 1, 2 or 5 times a power of ten.
double NiceStep(double top, int count);
// A number as an axis label: 12.5, 12.3k, 4.56M.
std::string Short(double v);

}  // namespace plot
