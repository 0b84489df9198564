// Fills the interface text on its object with a localized term ("Setting/Title") when
// created and again whenever the language changes. A "*" in the term's text is replaced
// by Arg (empty by default).
#pragma once
#include "engine/core/Component.h"

#include <string>

namespace game {

class LocalizedText : public engine::Component {
public:
    std::string Term;
    std::string Arg;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

private:
    int m_Listener = 0;
};

}  // namespace game
