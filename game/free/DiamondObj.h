// The marker of a loose pickup lying in the free world (the physics layer Target, 7): the creature takes
// it on contact. A Money pickup pays 10 diamonds and a Diamond pickup 10 money.
#pragma once

#include "engine/core/Component.h"

namespace game {

enum class Currency : int { Diamond = 0, Money = 1 };

class DiamondObj : public engine::Component {
public:
    Currency CurrencyType = Currency::Diamond;
};

}  // namespace game
