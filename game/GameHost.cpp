/*
 * Assembles one run of the game and takes it apart again. Build checks the options, opens the log
 * and the save store, points the process-wide content, animation and localisation objects at the
 * content folder, then creates the world and has AddSystems fill it. Start needs that world and
 * loads the first scene; focus and quit notices are then passed on to it. The store reaches the
 * game code through a static pointer in DataContral, so the destructor clears that pointer before
 * it frees the store.
 */
#include "game/GameHost.h"

#include "game/fx/TargetFrameRate.h"

#include "engine/anim/AnimLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Textures.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistration.h"
#include "game/foundation/GameVersion.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/fx/GraphicsQuality.h"
#include "game/boot/GameSupport.h"
#include "game/foundation/ResourcesConfig.h"

#include <filesystem>

namespace game {

namespace fs = std::filesystem;

namespace {

// One log line per scene load, so a run's log shows where the game went.
class SceneLog : public engine::WorldSystem {
public:
    void OnSceneLoaded(engine::World&, engine::Scene& scene) override { engine::Log::Info("scene: {}", scene.Name()); }
};

}  // namespace

GameHost::GameHost(GameHostOptions options) : m_Options(std::move(options)) {}

double GameHost::FrameRateCap() const {
    // A positive Value wins over the option: with Value 30 and a cap of 60 the result is 30, with
    // Value 0 it is 60.
    return TargetFrameRate::Value > 0 ? double(TargetFrameRate::Value) : m_Options.frameRateCap;
}

// Bold DejaVu Sans from the content folder (the build copies it there), else the system's.
void GameHost::LoadFont() {
    std::string error;
    for (const std::string& path : {m_Options.contentDir + "/fonts/DejaVuSans-Bold.ttf",
                                    std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")}) {
        if ((m_Font = engine::Font::Load(path, &error))) break;
    }
    if (!m_Font) {
        // A missing font does not fail Build: the run goes on with m_Font empty and no default
        // font set.
        engine::Log::ContentError("No font could be loaded ({}); text will not show", error);
        return;
    }
    m_Font->Prewarm();
    // m_Render must already be set here, so AddSystems calls LoadFont only after adding the render
    // system.
    m_Render->SetDefaultFont(m_Font);
    engine::ui::Text::SetDefaultFont(m_Font);
}

GameHost::~GameHost() {
    m_World.reset();  // components and services go first: they may still read the store
    // The player model belongs to this run, like the store it was read from.
    DataContral::Player.reset();
    // Build can fail before it creates the store, hence the null test. The pointer is cleared only
    // while it still names this host's store, so another host's store stays connected.
    if (m_Store && DataContral::Store == m_Store.get()) DataContral::Store = nullptr;
    m_Store.reset();
    if (m_LogOpen) engine::Log::CloseFile();
}

bool GameHost::Build(std::string& error) {
    const GameHostOptions& o = m_Options;
    std::error_code ec;
    if (!o.saveDir.empty()) {
        fs::create_directories(o.saveDir, ec);
        // For a folder that already exists create_directories returns false without an error, so
        // its result is ignored and the outcome is judged by ec and the path itself.
        if (ec || !fs::is_directory(o.saveDir)) {
            error = "save folder \"" + o.saveDir + "\" cannot be created (" + ec.message() + "); pass --save-dir";
            return false;
        }
        std::string logPath = (fs::path(o.saveDir) / LogFile).string();
        m_LogOpen = engine::Log::OpenFile(logPath);
        if (!m_LogOpen) engine::Log::Warning("log: {} cannot be opened; logging to the console only", logPath);
    }
    engine::Log::Info("venom {}: content {}, save folder {}", GameVersion(), o.contentDir,
                      o.saveDir.empty() ? "(memory)" : o.saveDir);

    engine::RenderQuality quality = engine::RenderQuality::Auto;
    // An empty quality skips the check and is valid. The parsed value is not kept; AddSystems
    // parses the option again once the quality system exists.
    if (!o.quality.empty() && !engine::ParseQuality(o.quality, quality)) {
        error = "quality \"" + o.quality + "\": expected auto, low or high";
        return false;
    }
    RegisterAll(engine::ComponentRegistry::Global(), engine::Resources::Global());
    // The overload taking ec returns false for a missing folder instead of throwing, so that case
    // ends in the message below.
    if (!fs::is_directory(fs::path(o.contentDir) / "scenes", ec)) {
        error = "content folder \"" + o.contentDir + "\" has no scenes/ folder; pass --content-dir or set VENOM_CONTENT_DIR";
        return false;
    }
    engine::Resources::Global().SetContentRoot(o.contentDir);
    // Clips and controllers come from the same folder, wherever the game is started from.
    engine::AnimLibrary::Shared().SetContentDir(o.contentDir);
    if (!engine::Localization::Global().SetLanguage(o.language))
        engine::Log::Warning("locale: language \"{}\" could not be loaded; terms show as written", o.language);
    std::string adError;
    if (!Const::LoadAdSettings((fs::path(o.contentDir) / "settings" / "ads.json").string(), adError))
        engine::Log::Warning("ads: {}; the ad identifiers stay empty", adError);

    m_Store = std::make_unique<engine::KeyValueStore>();
    std::string storePath = o.saveDir.empty() ? ":memory:" : (fs::path(o.saveDir) / StoreFile).string();
    if (!m_Store->Open(storePath)) {
        error = "save store \"" + storePath + "\" cannot be opened; check the folder's permissions or pass --save-dir";
        return false;
    }
    if (!m_Store->MovedAsidePath().empty())
        engine::Log::Warning("save store: the damaged store was moved to {}; starting fresh", m_Store->MovedAsidePath());
    DataContral::Store = m_Store.get();
    // Set before AddSystems, which asks GetStreamingAssetsPath() for the services' shipped folder.
    // An empty option leaves the override as it was.
    if (!o.shippedDir.empty()) DataContral::StreamingAssetsOverride = o.shippedDir;
    if (o.level > 0) {
        // The test level names a map of the content's list: refused here, before a level
        // opens on an empty track.
        auto config = engine::Resources::Global().Load<ResourcesConfig>("Config/ResourcesConfig");
        const size_t maps = config ? config->LVMapNameList.size() : 0;
        // With 10 maps, level 10 passes and level 11 is refused. When the record cannot be loaded
        // there is no count to compare with, and the level is taken as given.
        if (config && size_t(o.level) > maps) {
            error = "--level " + std::to_string(o.level) + ": the content's map list (Config/ResourcesConfig) has " +
                    std::to_string(maps) + " maps; choose 1 to " + std::to_string(maps);
            return false;
        }
        DataContral::TestLv = o.level;
    }
    GameSupport::DevShortcuts = o.dev;

    m_World = std::make_unique<engine::World>(o.seed);
    AddSystems();
    engine::InstallSceneFiles(*m_World);
    return true;
}

void GameHost::AddSystems() {
    engine::World& world = *m_World;
    // Sets m_Input, which ConnectUiInput copies into its callback further down, so this call has
    // to stay ahead of that one.
    AddInput();
    engine::AudioConfig audio;
    audio.contentDir = m_Options.contentDir;
    audio.forceNull = m_Options.headless;
    m_Audio = &world.AddSystem<engine::Audio>(audio);
    PhysicsLayers::Apply(world.AddSystem<engine::PhysicsWorld>());
    world.AddSystem<engine::NavMeshWorld>();
    engine::TweenSystem::Of(world);

    engine::ServicesSettings services;
    services.saveFolder = m_Options.saveDir;
    services.shippedFolder = DataContral::GetStreamingAssetsPath();
    services.ads.mode = m_Options.ads;
    services.levelProgressReadySeconds = m_Options.analyticsReadySeconds;
    // Headless, a video closes itself at its end; in a window the player closes it on the
    // interface's video panel.
    services.ads.autoComplete = m_Options.headless;
    m_Services = std::make_unique<engine::InstalledServices>(engine::InstallServices(world, services));
    // The callback holds a plain pointer to this host, so the host must outlive any pulse; the
    // deleted copy operations keep it at one address.
    m_Services->haptics->SetRumbleCallback(
        [this](engine::HapticPulse, const engine::HapticPattern& p) { RumbleController(p.strength, p.seconds); });

    m_Render = &world.AddSystem<engine::RenderSystem>();
    m_Render->SetTargetSize(m_Options.screenWidth, m_Options.screenHeight);
    // Materials' "mainTexture" paths are PNG resources, read and kept as the interface's are.
    m_Render->SetTextureResolver([](const std::string& path) { return engine::ui::Textures::Find(path); });
    m_Ui = &engine::ui::UiSystem::Get(world);
    m_Render->AddDrawList(&m_Ui->GetDrawList());
    LoadFont();
    ConnectUiInput();
    world.AddSystem<SceneLog>();
    auto& quality = world.AddSystem<GraphicsQuality>();
    engine::RenderQuality chosen = engine::RenderQuality::Auto;
    // Build has already refused a non-empty name that does not parse, so this fails only for an
    // empty option, and then no override is set.
    if (engine::ParseQuality(m_Options.quality, chosen)) quality.SetOverride(chosen);
}

bool GameHost::Start(const std::string& scene) {
    const std::string name = scene.empty() ? FirstScene : scene;
    if (!m_World->HasScene(name)) {
        engine::Log::Error("unknown scene \"{}\"", name);
        return false;
    }
    return m_World->LoadSceneNow(name);
}

const std::string& GameHost::BootError() const { return DataContral::LoadError; }

void GameHost::OnFocus(bool hasFocus) {
    if (m_Audio) m_Audio->SetPaused(!hasFocus);  // the game stands still, and so does its sound
    // Both notices come from the one flag, focus first: losing focus sends focus false, then pause
    // true; regaining it sends focus true, then pause false.
    m_World->SendApplicationFocus(hasFocus);
    m_World->SendApplicationPause(!hasFocus);
}

std::string GameHost::SaveProblem() const {
    if (!m_Store || m_Options.saveDir.empty()) return {};
    // A store that is not persistent is reported first, with its own reason; failed writes are
    // looked at only for one that is.
    if (!m_Store->Persistent()) return "the save store " + m_Store->Path() + " " + m_Store->Problem();
    if (m_Store->FailedWrites() > 0)
        return std::to_string(m_Store->FailedWrites()) + " write(s) to the save store " + m_Store->Path() +
               " failed; the last good save is kept";
    return {};
}

void GameHost::Quit() {
    if (m_Quit || !m_World) return;
    // Set before the notice goes out, so a Quit called again while the notice is being handled
    // returns at once. A call made before the world exists leaves the flag unset.
    m_Quit = true;
    m_World->SendApplicationQuit();
}

}  // namespace game
