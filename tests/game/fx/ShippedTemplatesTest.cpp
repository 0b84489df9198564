// Every effect, label and sound the game asks the pools for is shipped, builds, and gives
// itself back to the right pool; sounds name clips that exist.
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "game/fx/ParticleDestroySelf.h"
#include "game/tentacles/BaseTentacle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Builds the shipped templates from the content folder and checks the fields the pools rely on.
// The folder comes from VENOM_CONTENT_DIR, or is "content" relative to the working directory when
// that is unset. The fixture registers the game's types, then Build instantiates a template by
// path into one shared world and turns each content error into a test failure. The name lists are
// written out by hand, so a template is covered only once its name is added. Most templates are
// built switched off; the tentacle test needs its pool awake.
std::string ContentDir() {
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    return dir ? dir : "content";
}

class ShippedTemplates : public ::testing::Test {
protected:
    // Types are registered before any build because templates name their components by string.
    void SetUp() override {
        game::RegisterAll(resources.Registry(), resources);
        resources.SetContentRoot(ContentDir());
    }
    // Built switched off unless awake is asked for.
    engine::GameObject* Build(const std::string& path, bool awake = false) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = &world;
        // Left off, a template can have its fields read without its components waking, so no pool
        // fills itself and no effect starts its wait.
        options.activate = awake;
        engine::GameObject* object = resources.Instantiate(path, options, errors);
        // Reports every error with its file and place but does not stop the test, so callers still
        // check the result for null.
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        return object;
    }
    engine::World world;
    engine::Resources resources;
};

TEST_F(ShippedTemplates, EffectsAndLabelsReturnToTheEffectsPool) {
    const char* names[] = {"Transform", "Death", "Black", "RedDoor", "GreenDoor", "Bobobo", "Box", "Boulderlow",
                           "Boulder", "Explosioncar", "Spark", "Aihit3.0", "Attacked", "Diamond3.0", "Crushing",
                           "Advanced", "Attack1", "Attack2", "Attack3", "Attack4", "Power3DTip", "WorldTip",
                           "UITip", "AttackTip", "MeatTip", "MoneyIcon", "CurrencyIcon"};
    for (const char* name : names) {
        engine::GameObject* object = Build(std::string("Effects/") + name);
        ASSERT_NE(nullptr, object) << name;
        auto* self = object->GetComponent<game::ParticleDestroySelf>();
        ASSERT_NE(nullptr, self) << name;
        // The pool type decides which pool the copy gives itself back to; a wrong one would send
        // an effect to the sounds.
        EXPECT_EQ(game::PoolType::VFX, self->poolType) << name;
        EXPECT_GT(self->Time, 0.0f) << name;
    }
    // The result of Build is used unchecked because the loop above has already asserted that these
    // same names build. The path means a child Tip with a child Text.
    for (const char* label : {"Power3DTip", "WorldTip", "UITip", "AttackTip", "MeatTip"})
        EXPECT_NE(nullptr, Build(std::string("Effects/") + label)->Find("Tip/Text")) << label;
}

TEST_F(ShippedTemplates, SoundsPlayShippedClipsAndReturnToTheSoundsPool) {
    const char* names[] = {"Click", "Back", "AddNum", "LessNum", "Jump", "Boom", "CubeDoor", "EatBlack1",
                           "EatBlack2", "EatBlack3", "EatDiamond", "EatPerson", "Fly1", "Fly2", "Fly3",
                           "Box01", "Box02", "Box03", "Box04"};
    for (const char* name : names) {
        engine::GameObject* object = Build(std::string("Sounds/") + name);
        ASSERT_NE(nullptr, object) << name;
        auto* source = object->GetComponent<engine::AudioSource>();
        ASSERT_NE(nullptr, source) << name;
        // A clip is named without folder or extension: "Click" stands for audio/Click.wav under
        // the content folder.
        EXPECT_TRUE(std::filesystem::exists(ContentDir() + "/audio/" + source->clip + ".wav")) << name;
        auto* self = object->GetComponent<game::ParticleDestroySelf>();
        ASSERT_NE(nullptr, self) << name;
        EXPECT_EQ(game::PoolType::SFX, self->poolType) << name;
    }
}

TEST_F(ShippedTemplates, PoolPrefabsUseTheEffectAndSoundFolders) {
    struct Case {
        const char* path;
        const char* prefix;
    } cases[] = {{"Pools/VFX", "Effects/"}, {"Pools/SFX", "Sounds/"}};
    // The pool puts the prefix straight in front of the requested name, so the closing slash
    // matters: "Effects/" and "Spark" give "Effects/Spark".
    for (const Case& c : cases) {
        engine::GameObject* pool = Build(c.path);
        ASSERT_NE(nullptr, pool) << c.path;
        ASSERT_NE(nullptr, pool->GetComponent<engine::ObjectPool>()) << c.path;
        EXPECT_EQ(c.prefix, pool->GetComponent<engine::ObjectPool>()->m_PathPrefix) << c.path;
    }
}

// The effects pool builds and wakes its tentacles when it wakes: bodies growing and stepping
// during a run take parked copies rather than building or waking new ones mid-run.
TEST_F(ShippedTemplates, EffectsPoolParksItsTentaclesWhenItWakes) {
    // Built awake, since the parking under test happens when the pool wakes.
    engine::GameObject* pool = Build("Pools/VFX", true);
    ASSERT_NE(nullptr, pool);
    auto* vfx = pool->GetComponent<game::VFX>();
    ASSERT_NE(nullptr, vfx);
    // Without this, a prewarm of zero would satisfy the count below with nothing parked.
    ASSERT_GT(vfx->TentaclePrewarm, 0);
    EXPECT_EQ(vfx->TentaclePrewarm, pool->GetComponent<engine::ObjectPool>()->ParkedCount(game::VFX::TentacleName));
    // Parked awake: each has found its bones and tube, so a step mid-run looks nothing up.
    std::vector<game::BaseTentacle*> parked;
    // The flag includes inactive objects. Parked copies are switched off, so a search without it
    // would miss them.
    pool->GetComponentsInChildren(parked, true);
    ASSERT_EQ(size_t(vfx->TentaclePrewarm), parked.size());
    for (const game::BaseTentacle* t : parked) {
        EXPECT_FALSE(t->GetGameObject().IsActiveSelf());
        // These are found when a tentacle wakes, so having them while switched off shows the copy
        // was woken before it was parked.
        EXPECT_NE(nullptr, t->MeshRenderer);
        EXPECT_FALSE(t->Bones.empty());
    }
    // Noted before the take: a copy built on demand would raise the count, a parked one leaves it
    // alone. The take passes no parent, which is allowed.
    const int built = pool->GetComponent<engine::ObjectPool>()->CreatedCount();
    engine::Transform* tentacle = game::VFX::GetTentacle(nullptr);
    ASSERT_NE(nullptr, tentacle);
    EXPECT_EQ(built, pool->GetComponent<engine::ObjectPool>()->CreatedCount()) << "a tentacle was built, not taken";
}

}  // namespace
