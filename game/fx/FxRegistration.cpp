/*
 * Makes the small effect components usable from content by tying text names to C++ types, members
 * and methods. RegisterFxComponents enters two enums and then the components, whose chained Field
 * calls name the members content may set, and finishes with RegisterFxAnimMethods. Component names
 * go into the registry passed in, while event names go into AnimMethods through static calls that
 * take no registry. That is why the second half tolerates being run again.
 */
#include "game/fx/FxRegistration.h"

#include "engine/anim/AnimMethods.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/AdjustModel.h"
#include "game/fx/AnimatorCB.h"
#include "game/fx/Click.h"
#include "game/fx/EffectPools.h"
#include "game/fx/GPUPerformance.h"
#include "game/fx/MusicLoop.h"
#include "game/fx/ParticleDestroySelf.h"
#include "game/fx/SmallComponents.h"

namespace game {
namespace {

template <typename T, typename M>
void RegisterOnce(const char* name, M method) {
    // The first registration of a name wins and later ones are skipped, so filling a second
    // registry does not register the methods twice. The test sees the name alone, not T.
    if (!engine::AnimMethods::IsRegistered(name)) engine::AnimMethods::Register<T>(name, method);
}

}  // namespace

void RegisterFxAnimMethods() {
    RegisterOnce<AnimatorCB>("OnStarShoot", &AnimatorCB::OnStarShoot);
    RegisterOnce<NewAnimatorCB>("InokeCB_1", &NewAnimatorCB::InokeCB_1);
    RegisterOnce<NewAnimatorCB>("InokeCB_2", &NewAnimatorCB::InokeCB_2);
    RegisterOnce<NewAnimatorCB>("InokeCB_3", &NewAnimatorCB::InokeCB_3);
    // The name content uses lacks the Event suffix of the method bound to it; a carried 2 becomes
    // true, 0 becomes false.
    RegisterOnce<NewAnimatorCB>("InokeCB_Bool_1", &NewAnimatorCB::InokeCB_Bool_1Event);
}

void RegisterFxComponents(engine::ComponentRegistry& registry) {
    registry.Enum<PoolType>("PoolType", {{"VFX", PoolType::VFX}, {"SFX", PoolType::SFX}});
    registry.Enum<CollisionType>("CollisionType", {{"None", CollisionType::None},
                                                    {"MeatArea", CollisionType::MeatArea},
                                                    {"Unlock", CollisionType::Unlock}});
    registry.Register<VFX>("VFX").Field("TentaclePrewarm", &VFX::TentaclePrewarm);
    registry.Register<SFX>("SFX");
    registry.Register<MusicLoop>("MusicLoop").Field("clip", &MusicLoop::clip).Field("volume", &MusicLoop::volume);
    registry.Register<ParticleDestroySelf>("ParticleDestroySelf")
        .Field("poolType", &ParticleDestroySelf::poolType)
        .Field("particle", &ParticleDestroySelf::particle)
        .Field("Time", &ParticleDestroySelf::Time);
    registry.Register<AnimatorCB>("AnimatorCB");
    registry.Register<NewAnimatorCB>("NewAnimatorCB")
        .Field("CB_1", &NewAnimatorCB::CB_1)
        .Field("CB_2", &NewAnimatorCB::CB_2)
        .Field("CB_3", &NewAnimatorCB::CB_3)
        .Field("CB_Bool_1", &NewAnimatorCB::CB_Bool_1);
    // The three lists run in parallel, so entry 1 of each belongs together. Hats and InitHatScale
    // are not offered as fields.
    registry.Register<AdjustModel>("AdjustModel")
        .Field("NumList", &AdjustModel::NumList)
        .Field("ScaleList", &AdjustModel::ScaleList)
        .Field("PosList", &AdjustModel::PosList);
    registry.Register<Click>("Click").Field("Layer", &Click::Layer).Field("m_CollisionType", &Click::m_CollisionType);
    registry.Register<GPUPerformance>("GPUPerformance")
        .Field("mesh", &GPUPerformance::mesh)
        .Field("mat", &GPUPerformance::mat);
    registry.Register<DebugShowPoint>("DebugShowPoint").Field("color", &DebugShowPoint::color).Field("W", &DebugShowPoint::W);
    registry.Register<SlowmoToggler>("SlowmoToggler");
    registry.Register<Mark>("Mark");
    registry.Register<Edit>("Edit").Field("TargetObj", &Edit::TargetObj);
    RegisterFxAnimMethods();
}

}  // namespace game
