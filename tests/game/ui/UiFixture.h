// Shared set-up for interface tests: the foundation's data hub, the game's registrations
// in a private registry and resources over the shipped content, a 540 x 960 screen and
// the interface root built from its template. Tests drive frames with Frame().
#pragma once
#include "../foundation/FoundationFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Localization.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistration.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/fx/EffectPools.h"
#include "game/ui/root/UIRoot.h"

#include <memory>

namespace testing_ui {

class UiTest : public testing_foundation::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        registry = std::make_unique<engine::ComponentRegistry>();
        resources = std::make_unique<engine::Resources>(*registry);
        game::RegisterAll(*registry, *resources);
        resources->SetContentRoot(ContentRoot());
        game::UIRoot::PanelResources = resources.get();
        engine::Localization::Global().SetDirectory(testing_foundation::ContentDir() + "/locale");
        engine::Localization::Global().SetLanguage("en");
        engine::ui::UiSystem::Get(*world).SetScreenSize(engine::Vec2(540, 960));
        root = game::UIRoot::CreateRoot(*world);
        ASSERT_NE(nullptr, root);
        root->Init();
        Frame();
    }
    void TearDown() override {
        game::UIRoot::PanelResources = nullptr;
        world.reset();
        FoundationTest::TearDown();
    }
    virtual std::string ContentRoot() { return testing_foundation::ContentDir(); }
    void Frame(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world->Tick(dt);
    }
    // Runs frames until at least seconds of game time have passed.
    void Seconds(float seconds) { Frame(int(seconds * 60.0f) + 2); }

    std::unique_ptr<engine::ComponentRegistry> registry;
    std::unique_ptr<engine::Resources> resources;
    game::UIRoot* root = nullptr;
};

// Interface tests of panels that pay and show videos: the effect pool over the shipped
// effect templates (as the shipped pool prefab), an in-memory store, and the ads facade over
// the service stand-ins (a video loads in 0.1 s and plays 1 s). Set adMode before SetUp.
class PanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject& pools = world->CreateObject("VFX");
        pools.AddComponent<engine::ObjectPool>(*resources).m_PathPrefix = "Effects/";
        pools.AddComponent<game::VFX>();
        ASSERT_TRUE(store.Open(":memory:"));
        game::DataContral::Store = &store;
        engine::ServicesSettings settings;
        settings.ads.mode = adMode;
        settings.ads.initSeconds = 0.1;
        settings.ads.loadSeconds = 0.1;
        settings.ads.videoSeconds = 1.0;
        settings.ads.closeDelaySeconds = 0.0;
        settings.levelProgressReadySeconds = 0.0;
        services = engine::InstallServices(*world, settings);
        engine::GameObject& ads = world->CreateObject("SDKManager");
        ads.AddComponent<game::MediationADHandler>();
        ads.AddComponent<game::SDKManager>().Init();
    }

    engine::AdMode adMode = engine::AdMode::Ready;
    engine::KeyValueStore store;
    engine::InstalledServices services;
};

}  // namespace testing_ui
