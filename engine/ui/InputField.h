// A one-line text entry: tapping it focuses it (selects it in the UiSystem); while
// focused it takes typed text, backspace and submit from the frame's UiInput, shows a
// blinking caret after the text, and keeps at most characterLimit characters (0: no
// limit). The text shows in textComponent; placeholder shows while the text is empty.
// Submit (or losing focus) ends the edit.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/KeyHandler.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <string_view>

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Component, public PointerHandler, public KeyHandler {
public:
    WeakRef<Text> textComponent;
    WeakRef<Text> placeholder;
    int characterLimit = 0;  // code points; 0 means none
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    float caretBlinkRate = 0.85f;  // blinks per second
    UiEvent<std::string_view> onValueChanged;
    UiEvent<std::string_view> onEndEdit;  // focus lost or submitted
    UiEvent<std::string_view> onSubmit;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);  // applies the limit and content type; no events
    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();

    uint32_t PointerEvents() const override { return PointerDownBit | PointerClickBit; }
    void OnPointerDown(const PointerEvent&) override {}
    void OnPointerClick(const PointerEvent& e) override;
    void OnKeys(const UiInput& input) override;
    void OnDeselect() override;
    void Update() override;

private:
    bool Accepts(char32_t c, size_t position) const;
    void Append(std::string_view typed);
    void Backspace();
    void Refresh();

    std::string m_Text;
    bool m_Focused = false;
    float m_BlinkTime = 0;
};

}  // namespace engine::ui
