// Shared by the assets tests: a throw-away content folder and a probe component with a
// field of every supported kind.
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Material.h"
#include "engine/core/Component.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace assets_test {

// Owns one folder on disk, from constructor to destructor. Copying is disabled because two owners
// would delete the same folder, the first while the other still uses it.
class TempContent {
public:
    TempContent() {
        // The process id separates test programs running side by side, the counter separates
        // folders within one program: process 812 gets venom-assets-812-0, then
        // venom-assets-812-1.
        static int counter = 0;
        m_Root = std::filesystem::temp_directory_path() /
                 ("venom-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_Root);
    }
    ~TempContent() {
        // The error_code form reports a failed removal instead of throwing, which inside a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes a file relative to the content root ("resources/A.json").
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = m_Root / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the text byte for byte, which the PNG data needs. The temporary stream
        // closes at the end of the statement, so the file is complete when Write returns, and an
        // older file of that name is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Root() const { return m_Root.string(); }
    std::string Resource(const std::string& name) const { return Root() + "/resources/" + name; }

private:
    std::filesystem::path m_Root;
};

enum class Mode { Walk, Run, Fly };

struct Probe : engine::Component {
    int m_Count = 0;
    float m_Speed = 0;
    int64_t m_Big = 0;
    bool m_On = false;
    std::string m_Label;
    engine::Vec2 m_V2{0};
    engine::Vec3 m_V3{0};
    engine::Vec4 m_V4{0};
    engine::Color m_Tint;
    Mode m_Mode = Mode::Walk;
    std::vector<int> m_Numbers;
    std::vector<engine::Vec3> m_Points;
    engine::WeakRef<engine::GameObject> Target;
    engine::WeakRef<Probe> Peer;
    std::vector<engine::WeakRef<engine::GameObject>> Targets;
    engine::PrefabRef Spawn;
    engine::MaterialPtr Mat;

    // These two are not registered as fields, so content can't set them; only Awake changes them.
    int awakeCount = 0;
    bool targetSetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        // Records whether references were already resolved when the component woke, which can't be
        // told afterwards.
        targetSetAtAwake = Target.IsAlive();
    }
};

// Call this before loading content that names Probe, or the load fails with an unknown component.
// The strings are the JSON keys, so a renamed member needs its key kept or the test content
// changed with it.
inline void RegisterTestComponents(engine::ComponentRegistry& registry) {
    registry.Enum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Fly", Mode::Fly}});
    registry.Register<Probe>("Probe")
        .Field("m_Count", &Probe::m_Count)
        .Field("m_Speed", &Probe::m_Speed)
        .Field("m_Big", &Probe::m_Big)
        .Field("m_On", &Probe::m_On)
        .Field("m_Label", &Probe::m_Label)
        .Field("m_V2", &Probe::m_V2)
        .Field("m_V3", &Probe::m_V3)
        .Field("m_V4", &Probe::m_V4)
        .Field("m_Tint", &Probe::m_Tint)
        .Field("m_Mode", &Probe::m_Mode)
        .Field("m_Numbers", &Probe::m_Numbers)
        .Field("m_Points", &Probe::m_Points)
        .Field("Target", &Probe::Target)
        .Field("Peer", &Probe::Peer)
        .Field("Targets", &Probe::Targets)
        .Field("Spawn", &Probe::Spawn)
        .Field("Mat", &Probe::Mat);
}

}  // namespace assets_test
