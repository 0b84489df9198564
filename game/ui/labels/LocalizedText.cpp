/*
 * Looks up the term at creation and again on each language change, through a listener whose id is
 * kept for removal. Code that changes Term or Arg later has to call Refresh itself.
 */
#include "game/ui/labels/LocalizedText.h"

#include "engine/assets/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizedText::Awake() {
    Refresh();
    m_Listener = engine::Localization::Global().AddListener([this](const std::string&) { Refresh(); });
}

void LocalizedText::OnDestroy() {
    // The listener captures this component, so it must not outlive it.
    if (m_Listener) engine::Localization::Global().RemoveListener(m_Listener);
    m_Listener = 0;
}

void LocalizedText::Refresh() {
    auto* text = GetComponent<engine::ui::Text>();
    if (text == nullptr || Term.empty()) return;
    std::string s = engine::Localization::Global().Get(Term);
    // Just the first star is replaced: "Level *" with Arg "5" becomes "Level 5".
    if (size_t star = s.find('*'); star != std::string::npos) s.replace(star, 1, Arg);
    text->SetText(s);
}

}  // namespace game
