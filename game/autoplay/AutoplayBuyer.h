// The bot's shopping between runs: it presses the upgrade cards a player sees, the main
// panel's Level and Speed cards before Start and the first finish panel's Income and Range
// cards before Next, as long as its policy wants one it can pay for:
//   none      never buys;
//   cheapest  buys the cheapest card it can pay for, again and again;
//   balanced  keeps the upgrades level: it buys the card of the lowest level (the cheaper
//             one on a tie) and, when it cannot pay for that one yet, saves up for it.
// A card counts as bought when its button is pressed; the list is handed to the report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class AutoplayBuyer {
public:
    enum class Policy { None, Cheapest, Balanced };
    static constexpr const char* PolicyNames = "none|cheapest|balanced";
    // false for a name that is not one of PolicyNames.
    static bool ParsePolicy(std::string_view name, Policy& out);
    static const char* PolicyName(Policy policy);

    Policy policy = Policy::None;  // the command line's default is balanced

    // Presses the next card to buy on the open panel through `tap` (which presses a button
    // once a finger could touch it); true when it pressed one.
    bool Step(const std::function<bool(engine::GameObject*)>& tap);
    // The upgrades bought since the last call ("speed 3": the card and its new level).
    std::vector<std::string> TakeBought();

private:
    std::vector<std::string> m_Bought;
};

}  // namespace game
