// A pane of the developer inspector: a tab that other code (the game) adds to show its own
// state. Draw runs once per frame while the pane's tab is open, never while the inspector is
// closed; it fills the tab through InspectorUi, which keeps the GUI library out of sight.
//
//   struct SavedPane : engine::InspectorPane {
//       const char* Title() const override { return "Saved"; }
//       void Draw(engine::InspectorUi& ui) override { ui.JsonTree("player", ToJson(player)); }
//   };
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

class InspectorUi {
public:
    virtual ~InspectorUi() = default;
    virtual void Text(std::string_view text) = 0;
    virtual void Value(std::string_view label, std::string_view value) = 0;  // "label: value" on one line
    // A collapsible section, closed at first; when it returns true, call EndSection.
    virtual bool BeginSection(std::string_view title) = 0;
    virtual void EndSection() = 0;
    // A JSON value as a tree: objects and lists collapse, values show inline.
    virtual void JsonTree(std::string_view label, const nlohmann::json& value) = 0;
};

class InspectorPane {
public:
    virtual ~InspectorPane() = default;
    virtual const char* Title() const = 0;
    virtual void Draw(InspectorUi& ui) = 0;
};

}  // namespace engine
