// The developer inspector's window: a Dear ImGui window over the game with the frame
// figures, the scene tree, the selected object's registered fields (edited live through
// Inspector::SetField) and one tab per added pane. It draws through its own DrawList2D,
// which the application hands to the renderer (RenderSystem::AddDrawList); the list shows
// in the frame rendered after Frame().
//
// While closed it costs nothing: no GUI context exists before the first open, events pass
// straight through, Frame() returns at once and the list is empty.
//
//   engine::InspectorWindow window(inspector, {fontPath, 16});
//   render.AddDrawList(&window.List());
//   // per SDL event: if (!window.ProcessSdlEvent(&e)) game.OnEvent(&e);
//   // per frame, after the world's tick: window.Frame(width, height, seconds);
#pragma once

#include "engine/inspector/Inspector.h"
#include "engine/render/DrawList2D.h"

#include <memory>
#include <string>

namespace engine {

struct InspectorWindowOptions {
    std::string fontPath;   // a TrueType font; empty or unreadable: the GUI's built-in font
    float fontPixels = 16;  // text height
};

class InspectorWindow {
public:
    explicit InspectorWindow(Inspector& inspector, InspectorWindowOptions options = {});
    ~InspectorWindow();
    InspectorWindow(const InspectorWindow&) = delete;
    InspectorWindow& operator=(const InspectorWindow&) = delete;

    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!m_Open); }

    // Feeds one SDL event (a const SDL_Event*). True when the inspector keeps it: a click or
    // wheel over its window, keys while one of its fields has the keyboard. Always false
    // while closed.
    bool ProcessSdlEvent(const void* sdlEvent);

    // Builds this frame's window for a screen of width x height pixels; seconds since the
    // last call (> 0). Nothing while closed.
    void Frame(int width, int height, float seconds);

    const DrawList2D& List() const { return m_List; }
    // What the list drew: subtract it from the renderer's figures to get the game's.
    int OwnDrawCalls() const { return m_OwnDrawCalls; }
    int OwnTriangles() const { return m_OwnTriangles; }

    Inspector& GetInspector() const { return m_Inspector; }

private:
    struct Gui;  // the GUI library's state; only in the .cpp
    void Build();
    void FieldsOf(GameObject& object);
    void EditField(Component& component, const InspectorField& field);
    void Convert();

    Inspector& m_Inspector;
    InspectorWindowOptions m_Options;
    std::unique_ptr<Gui> m_Gui;
    DrawList2D m_List;
    int m_OwnDrawCalls = 0, m_OwnTriangles = 0;
    bool m_Open = false;
};

}  // namespace engine
