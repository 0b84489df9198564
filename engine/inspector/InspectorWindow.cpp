/*
 * Draws a live debugging window over the running game and lets a developer change component fields
 * in it. SetOpen creates the ImGui context and font image on the first open; SDL events then feed
 * ImGui's input state through ProcessSdlEvent, and Frame turns that input into widgets (Build) and
 * the widgets into triangles in m_List (Convert). Edits leave through Inspector::SetField, so the
 * window itself never writes to a component. ImGui works on one current context, so SetOpen,
 * ProcessSdlEvent and Frame select this window's own before using it.
 */
#include "engine/inspector/InspectorWindow.h"

#include "engine/assets/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

constexpr int TreeDepthLimit = 64;

// Keeps the first limit bytes and marks the cut with three dots, so the result can be limit + 3
// long: 250 bytes with a limit of 200 come back as 203.
std::string Cut(std::string text, size_t limit) {
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

std::string ScalarText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : Cut(value.dump(), 200);
}

// The drawing calls panes use, over ImGui.
class GuiCalls final : public InspectorUi {
public:
    // Passing the end pointer means the view needs no terminating zero, and a percent sign in the
    // text is printed as it is.
    void Text(std::string_view text) override { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }
    void Value(std::string_view label, std::string_view value) override {
        ImGui::Text("%.*s: %.*s", int(label.size()), label.data(), int(value.size()), value.data());
    }
    // The copy supplies the terminating zero that TreeNode needs. ImGui pushes a tree level only
    // when this returns true, so EndSection belongs to a true result alone; an extra call would
    // unbalance ImGui's stack.
    bool BeginSection(std::string_view title) override {
        std::string label(title);
        return ImGui::TreeNode(label.c_str());
    }
    void EndSection() override { ImGui::TreePop(); }
    // Recurses through objects by key and arrays by index: a member a with the value [5,6] becomes
    // a node "a [2]" holding "0: 5" and "1: 6". Closed nodes return early, so only the opened
    // parts of a large value are walked.
    void JsonTree(std::string_view label, const nlohmann::json& value) override {
        std::string name(label);
        if (value.is_object() || value.is_array()) {
            std::string title = name + (value.is_array() ? " [" + std::to_string(value.size()) + "]" : "");
            // The bare name is the node's id and the title only its text, so an array that grows
            // from "items [3]" to "items [4]" stays open.
            if (!ImGui::TreeNode(name.c_str(), "%s", title.c_str())) return;
            if (value.is_object())
                for (auto it = value.begin(); it != value.end(); ++it) JsonTree(it.key(), it.value());
            else
                for (size_t i = 0; i < value.size(); ++i) JsonTree(std::to_string(i), value[i]);
            ImGui::TreePop();
            return;
        }
        Value(name, ScalarText(value));
    }
};

}  // namespace

// Lives on the heap behind m_Gui and survives closing, so the address of font, which ImGui holds
// as its texture id and Convert casts back to an Image, stays the same.
struct InspectorWindow::Gui {
    ImGuiContext* context = nullptr;
    Image font;
    std::array<bool, 3> pressed{};  // went down since the last frame (a click inside one frame still counts)
    std::array<bool, 3> held{};
    std::vector<InspectorTreeRow> roots;
    const GameObject* shown = nullptr;          // the selection the tree last showed
    std::vector<const GameObject*> reveal;      // a new selection and its ancestors, to open once
    int scrollFrames = 0;                       // frames left to scroll the tree to the selection
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::array<char, 512> edit{};  // the text of a field being typed into
    std::string error;             // the last refused edit
    std::string errorField;
    GuiCalls calls;
};

InspectorWindow::InspectorWindow(Inspector& inspector, InspectorWindowOptions options)
    : m_Inspector(inspector), m_Options(std::move(options)) {}

InspectorWindow::~InspectorWindow() {
    if (m_Gui && m_Gui->context) ImGui::DestroyContext(m_Gui->context);
}

// Closing empties the list and the own counts at once but keeps the context; reopening finds m_Gui
// set and returns early, with the window position, open nodes and font as they were.
void InspectorWindow::SetOpen(bool open) {
    m_Open = open;
    if (!open) {
        m_List.Clear();
        m_OwnDrawCalls = m_OwnTriangles = 0;
        return;
    }
    if (m_Gui) return;
    m_Gui = std::make_unique<Gui>();
    m_Gui->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Gui->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    // Convert adds each command's VtxOffset, so ImGui may split a large draw list into offset
    // ranges and go past 65536 vertices with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    std::error_code ec;
    if (!m_Options.fontPath.empty() && std::filesystem::exists(m_Options.fontPath, ec))
        io.Fonts->AddFontFromFileTTF(m_Options.fontPath.c_str(), m_Options.fontPixels);
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    m_Gui->font.width = width;
    m_Gui->font.height = height;
    m_Gui->font.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    io.Fonts->SetTexID(static_cast<ImTextureID>(&m_Gui->font));
    const std::pair<int, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB}, {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT}, {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP}, {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN}, {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME}, {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT}, {ImGuiKey_Delete, SDL_SCANCODE_DELETE}, {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE}, {ImGuiKey_Enter, SDL_SCANCODE_RETURN}, {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER}, {ImGuiKey_A, SDL_SCANCODE_A}, {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V}, {ImGuiKey_X, SDL_SCANCODE_X}, {ImGuiKey_Y, SDL_SCANCODE_Y}, {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    // KeyMap tells ImGui which KeysDown slot to read for each of its keys. ProcessSdlEvent fills
    // those slots by scancode, so both sides must keep using scancodes.
    for (const auto& [key, code] : keys) io.KeyMap[key] = int(code);
    ImGui::StyleColorsDark();
}

bool InspectorWindow::ProcessSdlEvent(const void* sdlEvent) {
    if (!m_Open || !m_Gui || !sdlEvent) return false;
    ImGui::SetCurrentContext(m_Gui->context);
    ImGuiIO& io = ImGui::GetIO();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; };
    switch (e.type) {
    case SDL_MOUSEMOTION: io.MousePos = ImVec2(float(e.motion.x), float(e.motion.y)); return false;
    case SDL_MOUSEBUTTONDOWN: {
        int b = button(e.button.button);
        if (b < 0) return false;
        m_Gui->pressed[size_t(b)] = m_Gui->held[size_t(b)] = true;
        io.MousePos = ImVec2(float(e.button.x), float(e.button.y));
        // ImGui worked out this flag during the last Frame, so a click is judged by where the
        // window stood then.
        return io.WantCaptureMouse;
    }
    case SDL_MOUSEBUTTONUP: {
        // Always passed on too, so a finger that went down in the game is lifted there.
        if (int b = button(e.button.button); b >= 0) m_Gui->held[size_t(b)] = false;
        return false;
    }
    case SDL_MOUSEWHEEL:
        // Added up rather than set, as several wheel events can arrive between two frames; ImGui
        // zeroes the totals once a frame has used them.
        io.MouseWheel += float(e.wheel.y);
        io.MouseWheelH += float(e.wheel.x);
        return io.WantCaptureMouse;
    case SDL_TEXTINPUT:
        if (!io.WantTextInput) return false;
        io.AddInputCharactersUTF8(e.text.text);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int code = int(e.key.keysym.scancode);
        // Recorded whether or not the inspector keeps the key, since a missed key up would leave
        // the key down for ImGui.
        if (code >= 0 && code < int(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[code] = e.type == SDL_KEYDOWN;
        SDL_Keymod mod = SDL_Keymod(e.key.keysym.mod);
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        return e.type == SDL_KEYDOWN && io.WantCaptureKeyboard;  // key ups reach the game as well
    }
    case SDL_WINDOWEVENT:
        // A button let go after the focus is lost may never be reported, so the held state is
        // dropped here instead of sticking.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_Gui->held.fill(false);
        return false;
    default: return false;
    }
}

// The order is fixed: NewFrame reads the input set before it, Build needs a started frame, and
// Convert reads what Render produced. m_Gui is set whenever m_Open is, so it is not tested again.
void InspectorWindow::Frame(int width, int height, float seconds) {
    if (!m_Open) return;
    ImGui::SetCurrentContext(m_Gui->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(std::max(width, 1)), float(std::max(height, 1)));
    io.DeltaTime = std::max(seconds, 1e-4f);
    // A button pressed and released between two frames has pressed true and held false, so ImGui
    // sees it down in this frame and up in the next, a full click.
    for (size_t b = 0; b < 3; ++b) io.MouseDown[b] = m_Gui->pressed[b] || m_Gui->held[b];
    m_Gui->pressed.fill(false);
    ImGui::NewFrame();
    Build();
    ImGui::Render();
    Convert();
}

namespace {

// Build calls this before Convert recounts, so the own counts still belong to the list made by the
// previous Frame call. With 120 calls in the frame and 8 of them the window's, it shows 112; a
// difference below zero shows as 0.
void Figures(const InspectorFigures& f, int ownCalls, int ownTriangles) {
    ImGui::Text("frame %.1f ms (mean %.1f, worst %.1f)  %d draw calls  %d triangles", f.frameMs, f.averageMs, f.worstMs,
                std::max(f.render.drawCalls - ownCalls, 0), std::max(f.render.triangles - ownTriangles, 0));
    if (f.allocations >= 0) ImGui::Text("%lld allocations in the frame  %d objects", f.allocations, f.objects);
    else ImGui::Text("allocations not counted  %d objects", f.objects);
}

// One object and, when its node is open, its children. A new selection and its ancestors
// open, and the tree scrolls to it.
void TreeNode(Inspector& inspector, GameObject& object, int depth, const std::vector<const GameObject*>& reveal, bool scroll) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    const auto& children = object.GetTransform().Children();
    // A childless row pushes no tree level, which is why the function may return for it further
    // down without TreePop even though ImGui reports it open.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (inspector.Selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (std::find(reveal.begin(), reveal.end(), &object) != reveal.end()) ImGui::SetNextItemOpen(true);
    bool grey = !object.IsActiveInHierarchy();
    if (grey) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.Name().c_str());
    if (grey) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) inspector.Select(&object);
    if (scroll && inspector.Selected() == &object) ImGui::SetScrollHereY();
    if (!open || children.empty()) return;
    // Rows at depth 64 are drawn but their children are left out, which bounds the recursion.
    // TreePop still has to match the level pushed by the open node.
    if (depth < TreeDepthLimit)
        for (Transform* child : children) TreeNode(inspector, child->GetGameObject(), depth + 1, reveal, scroll);
    ImGui::TreePop();
}

}  // namespace

void InspectorWindow::Build() {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(io.DisplaySize.x - 16, 720.0f), io.DisplaySize.y * 0.6f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // Begin returns false for a collapsed window, and End is due even then.
    if (!ImGui::Begin("Inspector", nullptr)) {
        ImGui::End();
        return;
    }
    Figures(m_Inspector.Figures(), m_OwnDrawCalls, m_OwnTriangles);
    if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
            ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
            m_Inspector.Roots(m_Gui->roots);
            m_Gui->reveal.clear();
            // Runs once per change of selection, whoever made it, and only while this tab is
            // drawn, so a selection made meanwhile is revealed when the tab is next shown. The
            // walk starts at the object itself and climbs to the root.
            if (const GameObject* selected = m_Inspector.Selected(); selected != m_Gui->shown) {
                m_Gui->shown = selected;
                for (const Transform* t = selected ? &selected->GetTransform() : nullptr; t; t = t->Parent())
                    m_Gui->reveal.push_back(&t->GetGameObject());
                m_Gui->scrollFrames = 2;  // the second, once the opened nodes count in the height
            }
            bool scroll = m_Gui->scrollFrames > 0;
            if (scroll) --m_Gui->scrollFrames;
            bool persistent = false;
            for (const InspectorTreeRow& root : m_Gui->roots) {
                if (root.persistent && !persistent) {
                    persistent = true;
                    ImGui::TextDisabled("kept across loads");
                }
                TreeNode(m_Inspector, *root.object, 0, m_Gui->reveal, scroll);
            }
            ImGui::EndChild();
            ImGui::BeginChild("fields");
            // Asked again after the tree, so a row clicked above shows its fields in the same
            // frame.
            if (GameObject* selected = m_Inspector.Selected()) FieldsOf(*selected);
            else ImGui::TextDisabled("select an object in the tree");
            ImGui::EndChild();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Frame")) {
            const InspectorFigures& f = m_Inspector.Figures();
            Figures(f, m_OwnDrawCalls, m_OwnTriangles);
            ImGui::Text("renderer: %s", f.gpu.c_str());
            ImGui::Text("objects drawn %d", f.render.objectsDrawn);
            ImGui::Text("the inspector's own: %d draw calls, %d triangles", m_OwnDrawCalls, m_OwnTriangles);
            ImGui::EndTabItem();
        }
        for (const auto& pane : m_Inspector.Panes())
            if (ImGui::BeginTabItem(pane->Title())) {
                ImGui::BeginChild("pane");
                pane->Draw(m_Gui->calls);
                ImGui::EndChild();
                ImGui::EndTabItem();
            }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

void InspectorWindow::FieldsOf(GameObject& object) {
    ImGui::Text("%s%s", object.Name().c_str(), object.IsActiveInHierarchy() ? "" : " (inactive)");
    int index = 0;
    for (const InspectorComponent& c : m_Inspector.Inspect(object)) {
        // Two components of one type would otherwise share a header id and open and close
        // together.
        ImGui::PushID(index++);
        if (ImGui::CollapsingHeader(c.type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (c.fields.empty()) ImGui::TextDisabled("no registered fields");
            for (const InspectorField& field : c.fields) {
                ImGui::PushID(field.name.c_str());
                EditField(*c.component, field);
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
}

// One widget per field, by the JSON kind of its value; a changed value goes through the
// content readers, so an edit is exactly what the same value in a file would do.
void InspectorWindow::EditField(Component& component, const InspectorField& field) {
    nlohmann::json changed;
    bool apply = false;
    const nlohmann::json& v = field.value;
    const char* name = field.name.c_str();
    // True for arrays of two to four numbers, which fit the four floats used below; longer or
    // mixed arrays fall through to the JSON text field.
    auto numbers = [](const nlohmann::json& j) {
        if (!j.is_array() || j.size() < 2 || j.size() > 4) return false;
        return std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_number(); });
    };
    if (v.is_boolean()) {
        bool b = v.get<bool>();
        if ((apply = ImGui::Checkbox(name, &b))) changed = b;
    } else if (v.is_number_integer() || v.is_number_unsigned()) {
        int i = v.get<int>();
        if ((apply = ImGui::DragInt(name, &i))) changed = i;
    } else if (v.is_number_float()) {
        float f = v.get<float>();
        if ((apply = ImGui::DragFloat(name, &f, 0.01f, 0.0f, 0.0f, "%.3f"))) changed = f;
    } else if (numbers(v)) {
        float f[4] = {};
        for (size_t i = 0; i < v.size(); ++i) f[i] = v[i].get<float>();
        if ((apply = ImGui::DragScalarN(name, ImGuiDataType_Float, f, int(v.size()), 0.01f, nullptr, nullptr, "%.3f"))) {
            changed = nlohmann::json::array();
            for (size_t i = 0; i < v.size(); ++i) changed.push_back(f[i]);
        }
    } else {
        // Text, paths and everything else: typed, applied on Enter. Text fields take the
        // typed text as it is; other fields take JSON.
        bool text = v.is_string() || (field.isReference && v.is_null());
        std::string shown = !field.readable ? "" : text ? (v.is_string() ? v.get<std::string>() : "") : v.dump();
        // One buffer serves every text field: ImGui keeps its own copy of the field being typed
        // into, so refilling this from the stored value each frame does not disturb the typing.
        std::snprintf(m_Gui->edit.data(), m_Gui->edit.size(), "%s", shown.c_str());
        std::string label = field.readable ? field.name : field.name + " (set only)";
        if (ImGui::InputTextWithHint(label.c_str(), field.type.c_str(), m_Gui->edit.data(), m_Gui->edit.size(),
                                     ImGuiInputTextFlags_EnterReturnsTrue)) {
            apply = true;
            if (text) {
                changed = std::string(m_Gui->edit.data());
            } else {
                // Parsed without exceptions; bad input gives a discarded value, which must not
                // reach SetField. The message stays until an edit is accepted or another one is
                // refused.
                changed = nlohmann::json::parse(m_Gui->edit.data(), nullptr, false);
                if (changed.is_discarded()) {
                    apply = false;
                    m_Gui->error = "not JSON; text goes in double quotes";
                    m_Gui->errorField = field.name;
                }
            }
        }
    }
    // The hover test refers to the last item, the widget above, so it has to come before the error
    // text adds another.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", field.type.c_str());
    if (apply) {
        std::string error;
        bool ok = m_Inspector.SetField(component, field.name, changed, &error);
        m_Gui->error = ok ? "" : error;
        m_Gui->errorField = ok ? "" : field.name;
    }
    if (!m_Gui->error.empty() && m_Gui->errorField == field.name)
        ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", m_Gui->error.c_str());
}

void InspectorWindow::Convert() {
    m_List.Clear();
    m_OwnDrawCalls = m_OwnTriangles = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        std::vector<Vertex2D>& vertices = m_Gui->vertices;
        vertices.resize(size_t(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
            vertices[size_t(i)] = {Vec2(v.pos.x, v.pos.y), Vec2(v.uv.x, v.uv.y), Color(c.x, c.y, c.z, c.w)};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Pass only the vertices this command uses, so none is copied twice.
            uint32_t lo = UINT32_MAX, hi = 0;
            // For indices 4, 5, 6 with a VtxOffset of 100, lo is 104 and hi 106, so three vertices
            // are passed and the indices become 0, 1, 2.
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                uint32_t index = uint32_t(list->IdxBuffer[int(cmd.IdxOffset + i)]) + cmd.VtxOffset;
                lo = std::min(lo, index);
                hi = std::max(hi, index);
            }
            // Drops a command whose indices would read past the vertices.
            if (hi >= vertices.size()) continue;
            m_Gui->indices.resize(cmd.ElemCount);
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                m_Gui->indices[i] = uint32_t(list->IdxBuffer[int(cmd.IdxOffset + i)]) + cmd.VtxOffset - lo;
            Clip2D clip;
            // ImGui gives two corners, while the clip takes a corner and a size: 10, 20, 110, 70
            // becomes 10, 20, 100, 50. An empty rectangle would show nothing and is skipped.
            clip.rect = Vec4(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y);
            if (clip.rect.z <= 0 || clip.rect.w <= 0) continue;
            m_List.SetState(static_cast<const Image*>(cmd.TextureId), Fill2D::Texture, clip);
            m_List.AddTriangles(vertices.data() + lo, hi - lo + 1, m_Gui->indices.data(), cmd.ElemCount);
        }
    }
    for (const DrawCommand2D& c : m_List.Commands())
        if (c.indexCount > 0) ++m_OwnDrawCalls, m_OwnTriangles += int(c.indexCount / 3);
}

}  // namespace engine
