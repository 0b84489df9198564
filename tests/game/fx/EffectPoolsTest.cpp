// The effect and sound pools: taking by name, self-return after the effect's time, the
// sound switch, and requests once the pool is gone.
#include "FxFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/fx/ParticleDestroySelf.h"

using game::SFX;
using game::VFX;

namespace {

// Takes effects and sounds by name through the static calls of VFX and SFX, lets time pass, and
// checks where each copy ends up. Those calls carry no pool argument, so a test first makes its
// pool with MakePool and keeps the reference for the counts. Time moves in ticks of 0.25 s, which
// divide the 1.5 s of Puff and the 0.5 s of Click evenly, so a copy returns on an exact tick.
class EffectPools : public testing_fx::FxTest {};

TEST_F(EffectPools, EffectGoesBackUnderThePoolNodeAfterItsTimeAndATakeRestartsTheTimer) {
    engine::ObjectPool& pool = MakePool<VFX>("VFX", "Fx/");
    engine::GameObject& holder = world->CreateObject("Holder");

    engine::Transform* puff = VFX::GetResources("Puff", &holder.GetTransform());
    ASSERT_NE(nullptr, puff);
    EXPECT_EQ(&holder.GetTransform(), puff->Parent());
    auto* self = puff->GetGameObject().GetComponent<game::ParticleDestroySelf>();
    ASSERT_NE(nullptr, self);
    // Puff's template sets only the time, so the component has found the particle system on its
    // child by itself.
    EXPECT_EQ(puff->GetGameObject().Find("Burst")->GetComponent<engine::ParticleSystem>(), self->particle.Get());

    // Five ticks reach 1.25 s; the sixth, below, completes the 1.5 s.
    Run(1.25f);
    EXPECT_TRUE(puff->GetGameObject().IsActiveSelf()) << "still out before 1.5 s";
    Run(0.25f);
    EXPECT_FALSE(puff->GetGameObject().IsActiveSelf());
    EXPECT_EQ(&pool.GetTransform(), puff->Parent()) << "parked under the pool's node";
    EXPECT_EQ(1, pool.ParkedCount("Puff"));

    // Taken again: a fresh 1.5 s. Given back early and taken at once: the old wait is gone.
    ASSERT_EQ(puff, VFX::GetResources("Puff", &holder.GetTransform()));
    Run(1.0f);
    VFX::RemoveResources(puff);
    ASSERT_EQ(puff, VFX::GetResources("Puff"));
    // Two seconds have now passed since the take before, beyond its 1.5 s, but only one since the
    // latest. The next half second ends the latest wait.
    Run(1.0f);
    EXPECT_TRUE(puff->GetGameObject().IsActiveSelf()) << "the earlier take's timer must not fire";
    Run(0.5f);
    EXPECT_FALSE(puff->GetGameObject().IsActiveSelf());
    EXPECT_EQ(1, pool.CreatedCount()) << "one copy served every take";
}

TEST_F(EffectPools, RequestsAfterThePoolIsDestroyedReturnNothing) {
    engine::ObjectPool& pool = MakePool<VFX>("VFX", "Fx/");
    engine::GameObject& keeper = world->CreateObject("Keeper");
    // The copy's parent is persistent and separate from the pool, so destroying the pool's object
    // does not take the copy with it.
    world->DontDestroyOnLoad(keeper);
    engine::Transform* survivor = VFX::GetResources("Puff", &keeper.GetTransform());
    ASSERT_NE(nullptr, survivor);
    EXPECT_FALSE(VFX::IsDestroy);

    world->Destroy(pool.GetGameObject());
    // Lets the destruction take effect before the static calls are tried. It also uses 0.25 s of
    // the survivor's 1.5 s.
    world->Tick(0.25f);
    EXPECT_TRUE(VFX::IsDestroy);
    EXPECT_EQ(nullptr, VFX::GetResources("Puff"));
    EXPECT_EQ(nullptr, VFX::GetResources("Puff", &keeper.GetTransform()));
    EXPECT_EQ(nullptr, VFX::GetTentacle(&keeper.GetTransform()));

    // A copy that outlived its pool under a persistent parent is cleared when its time is up.
    engine::WeakRef<engine::GameObject> copy(survivor->GetGameObject());
    // With no pool left to park in, the copy is destroyed rather than switched off, which empties
    // the weak reference.
    Run(1.5f);
    EXPECT_FALSE(copy);
}

TEST_F(EffectPools, TentacleComesFromTheEffectsPoolUnderItsBody) {
    engine::ObjectPool& pool = MakePool<VFX>("VFX", "Fx/");
    engine::GameObject& body = world->CreateObject("Body");
    engine::Transform* tentacle = VFX::GetTentacle(&body.GetTransform());
    ASSERT_NE(nullptr, tentacle);
    EXPECT_EQ("Tentacl_UV", tentacle->GetGameObject().Name());
    EXPECT_EQ(&body.GetTransform(), tentacle->Parent());
    VFX::RemoveTentacle(tentacle);
    EXPECT_FALSE(tentacle->GetGameObject().IsActiveSelf());
    EXPECT_EQ(1, pool.ParkedCount("Tentacl_UV"));
}

TEST_F(EffectPools, ShowSoundHonoursTheSoundSettingAndKeepsTheSoundAcrossScenes) {
    engine::ObjectPool& pool = MakePool<SFX>("SFX", "Snd/");
    // MakePool creates an ordinary object, so it is the SFX component that makes it persistent.
    EXPECT_TRUE(pool.GetGameObject().GetScene()->IsPersistent()) << "the sound pool lives for the whole game";

    // HasMusic is the field that decides whether sounds play here.
    game::DataContral::playerData->HasMusic = false;
    EXPECT_EQ(nullptr, SFX::ShowSound("Click"));
    EXPECT_EQ(0, pool.CreatedCount()) << "nothing is taken or played with sound off";

    game::DataContral::playerData->HasMusic = true;
    engine::Transform* click = SFX::ShowSound("Click");
    ASSERT_NE(nullptr, click);
    EXPECT_TRUE(click->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(&pool.GetTransform(), click->Parent());
    Run(0.5f);
    EXPECT_FALSE(click->GetGameObject().IsActiveSelf()) << "gives itself back to the sound pool";
    EXPECT_EQ(1, pool.ParkedCount("Click"));

    // A second sound pool (the boot scene entered again) leaves the first one in charge.
    engine::WeakRef<engine::ObjectPool> second(MakePool<SFX>("SFX", "Snd/"));
    // The second pool is gone only after a tick, so the check cannot come straight after MakePool.
    world->Tick(0.25f);
    EXPECT_FALSE(second) << "the second pool removes itself";
    ASSERT_NE(nullptr, SFX::ShowSound("Click"));
    // This call takes another Click while the one from the line above is still out. Both come from
    // the first pool.
    EXPECT_EQ(&pool.GetTransform(), SFX::ShowSound("Click")->Parent());

    world->Destroy(pool.GetGameObject());
    // The sound setting is still on, so the null below comes from the missing pool alone.
    world->Tick(0.25f);
    EXPECT_EQ(nullptr, SFX::ShowSound("Click"));
}

}  // namespace
