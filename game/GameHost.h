// The game's world, built one way for every kind of run (window, headless, screenshot):
// the engine systems (input, audio, physics, navigation, tweens, the service stand-ins,
// rendering, the interface), every registration content can name, the content root and
// scene files, the localisation language, the ad settings, the save store and the log
// file. The caller owns the loop: it ticks World() and, in a window, forwards the window's
// events (OnWindowEvent, OnFocus, SetScreenSize). The game begins in "S0".
//
// Files in the save folder: save.db (the save store), venom.log (the log, appended),
// analytics.jsonl (the analytics services). An empty save folder keeps all three in memory.
#pragma once

#include "engine/text/Font.h"
#include "engine/services/AdMediation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Audio;
class Input;
class KeyValueStore;
class RenderSystem;
class World;
struct InstalledServices;
namespace ui {
class UiSystem;
}
}  // namespace engine

namespace game {

struct GameHostOptions {
    uint64_t seed = 1;
    bool headless = true;          // null audio; videos close themselves
    std::string contentDir;        // the content root, already resolved
    std::string saveDir;           // "" keeps the store, the log and analytics in memory
    std::string shippedDir;        // read-only shipped files; "" = DataContral::GetStreamingAssetsPath()
    engine::AdMode ads = engine::AdMode::Ready;
    bool dev = false;              // developer shortcuts
    int level = -1;                // the map to play (DataContral::TestLv); -1 = the saved level
    std::string language = "en";
    double frameRateCap = 60.0;    // frames per second in a window; 0 = no cap
    int screenWidth = 540, screenHeight = 960;  // pixels
    double analyticsReadySeconds = 0.3;  // the level-progress service's start-up latency
    std::string quality;           // graphics quality for this run (auto, low, high); "" = the saved setting
};

class GameHost {
public:
    static constexpr const char* FirstScene = "S0";
    static constexpr const char* StoreFile = "save.db";
    static constexpr const char* LogFile = "venom.log";

    explicit GameHost(GameHostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds everything; false with a message (naming the file or setting) when something the
    // game needs cannot be set up.
    bool Build(std::string& error);

    engine::World& World() { return *m_World; }
    engine::RenderSystem& Render() { return *m_Render; }
    engine::Input& GetInput() { return *m_Input; }
    engine::ui::UiSystem& Ui() { return *m_Ui; }
    // The game's font (world text, the interface, the overlay); empty when none could load.
    const engine::FontPtr& Font() const { return m_Font; }
    const engine::InstalledServices& Services() const { return *m_Services; }
    const GameHostOptions& Options() const { return m_Options; }

    // Loads the first scene at once ("" = S0); false (logged) for an unknown scene.
    bool Start(const std::string& scene = {});
    // Why the boot stopped (a missing or bad configuration file); "" while it has not.
    const std::string& BootError() const;

    // Window: each raw SDL event, focus changes (the game is told of focus and pause) and
    // the drawable size.
    void OnWindowEvent(const void* sdlEvent);
    void OnFocus(bool hasFocus);
    void SetScreenSize(int width, int height);
    // The window's frame rate: the graphics benchmark's choice once it has made one,
    // else the configured cap (--max-fps; 0 = none).
    double FrameRateCap() const;

    // What a player's quit does: the application quit notice (the quit save). Once.
    void Quit();
    // Why progress of this run is not (all) on disk: the save store could not be written
    // (a read-only folder, a full disk) or some of its writes failed; "" when every save landed
    // or no save folder was asked for.
    std::string SaveProblem() const;

private:
    void LoadFont();
    void AddSystems();
    // In GameHostInput.cpp (the input module's header is kept apart from the services').
    void AddInput();
    void ConnectUiInput();
    void RumbleController(float strength, float seconds);

    GameHostOptions m_Options;
    std::unique_ptr<engine::KeyValueStore> m_Store;
    std::unique_ptr<engine::World> m_World;
    std::unique_ptr<engine::InstalledServices> m_Services;
    engine::Input* m_Input = nullptr;
    engine::Audio* m_Audio = nullptr;
    engine::RenderSystem* m_Render = nullptr;
    engine::FontPtr m_Font;
    engine::ui::UiSystem* m_Ui = nullptr;
    bool m_LogOpen = false;
    bool m_Quit = false;
};

}  // namespace game
