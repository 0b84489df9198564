/*
 * Keeps one line of UTF-8 text and edits it only at its end. Focus comes from a click or a direct
 * call and marks the object as selected; OnKeys then applies each frame's keys and raises the
 * events. Text set by code and text typed both go through Append, so they obey the same filter and
 * limit. Refresh copies the state to the two text components, and Update moves only the caret's
 * blink.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodePoint(s, i);
        ++n;
    }
    return n;
}

// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}
}  // namespace

bool InputField::Accepts(char32_t c, size_t position) const {
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
        case ContentType::DecimalNumber:
            if (c == '.') return m_Text.find('.') == std::string::npos;
            return (c >= '0' && c <= '9') || (c == '-' && position == 0);
    }
    return false;
}

// A refused character is skipped without using up the limit: "12a3" into an empty integer field
// with limit 3 gives "123".
void InputField::Append(std::string_view typed) {
    size_t count = CodePointCount(m_Text);
    for (size_t i = 0; i < typed.size();) {
        char32_t c = NextCodePoint(typed, i);
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        if (!Accepts(c, count)) continue;
        AppendUtf8(m_Text, c);
        ++count;
    }
}

void InputField::Backspace() {
    if (m_Text.empty()) return;
    size_t i = m_Text.size() - 1;
    while (i > 0 && (uint8_t(m_Text[i]) & 0xC0) == 0x80) --i;  // start of the last code point
    m_Text.erase(i);
}

void InputField::SetText(std::string_view text) {
    m_Text.clear();
    Append(text);
    Refresh();
}

void InputField::ActivateInputField() {
    if (!interactable || m_Focused) return;
    m_Focused = true;
    m_BlinkTime = 0;
    UiSystem::Get(GetWorld()).SetSelected(&GetGameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before the selection changes, so an OnDeselect that comes back from it does nothing
    // and onEndEdit fires once.
    m_Focused = false;
    UiSystem& system = UiSystem::Get(GetWorld());
    if (system.Selected() == &GetGameObject()) system.SetSelected(nullptr);
    Refresh();
    onEndEdit.Invoke(m_Text);
}

void InputField::OnDeselect() {
    if (m_Focused) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnKeys(const UiInput& input) {
    if (!m_Focused) return;
    const std::string before = m_Text;
    // Backspaces go first, so they remove earlier text and not this frame's typing.
    for (int i = 0; i < input.backspaces; ++i) Backspace();
    Append(input.Typed());
    if (m_Text != before) {
        m_BlinkTime = 0;
        Refresh();
        onValueChanged.Invoke(m_Text);
    }
    // onSubmit comes before the onEndEdit raised by deactivation; cancel also ends the edit but
    // keeps the typed text.
    if (input.submit) {
        onSubmit.Invoke(m_Text);
        DeactivateInputField();
    } else if (input.cancel) {
        DeactivateInputField();
    }
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        t->SetText(m_Text);
        // The caret shows for the first half of each cycle: at 0.85 blinks per second, about 0.59
        // of every 1.18 seconds.
        t->showCaret = m_Focused && std::fmod(m_BlinkTime * caretBlinkRate, 1.0f) < 0.5f;
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(m_Text.empty() && !m_Focused);
}

void InputField::Update() {
    if (!m_Focused) return;
    // Unscaled time keeps the caret blinking while the game's time is slowed or stopped.
    m_BlinkTime += GetWorld().GetTime().unscaledDeltaTime;
    if (Text* t = textComponent.Get()) t->showCaret = std::fmod(m_BlinkTime * caretBlinkRate, 1.0f) < 0.5f;
}

}  // namespace engine::ui
