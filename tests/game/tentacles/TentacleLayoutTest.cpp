// A chain's parent space taken for later is made, bit for bit, as the transforms make it:
// whatever moves after the capture, under a scene root or under a moving ancestor.
#include "game/tentacles/TentacleLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::Quat;
using engine::Transform;
using engine::Vec3;
using game::tentacle::ChainFrame;
using game::tentacle::LaterChainFrame;

namespace {

// Compares bytes, so a difference in the last bit, or 0 against -0, counts as a mismatch that a
// tolerance would hide. It suits only types without padding, whose bytes could differ for equal
// values.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

TEST(TentacleLayout, ChainFrameMadeLaterIsTheOneTheTransformsHadAtTheCapture) {
    engine::World world(1);
    // Both passes share one world and add their own nodes. The second leaves the root without a
    // parent, so the chain of parents ends at the root itself.
    for (bool underBody : {true, false}) {
        SCOPED_TRACE(underBody ? "under a body" : "top node is a scene root");
        engine::GameObject& body = world.CreateObject("Body");
        body.GetTransform().SetPositionAndRotation(Vec3(1.3f, 0.2f, -7.1f), Quat(Vec3(0.1f, 0.7f, -0.2f)));
        body.GetTransform().SetLocalScale(Vec3(0.9f));
        engine::GameObject& root = world.CreateObject("Root", underBody ? &body.GetTransform() : nullptr);
        engine::GameObject& chainParent = world.CreateObject("Bones", &root.GetTransform());
        std::vector<Transform*> chain;
        for (int i = 0; i < 3; ++i) chain.push_back(&world.CreateObject("Bone", &chainParent.GetTransform()).GetTransform());
        // The position is set in world space, so under the turned and scaled body the local value
        // has to be derived. That gives rounding a chance to show, as do the uneven numbers at the
        // other levels.
        root.GetTransform().SetPosition(Vec3(0.4f, 1.1f, 2.6f));
        root.GetTransform().SetLocalScale(Vec3(0.55f));
        chainParent.GetTransform().SetLocalPositionAndRotation(Vec3(0, 0.3f, 0.1f), Quat(Vec3(0.3f, 0, 0.2f)));

        // Both captures are taken before anything moves. The immediate one is the reference; the
        // later one may only store what it needs and do the work in Make.
        LaterChainFrame later;
        ASSERT_TRUE(game::tentacle::CaptureChainFrameLater(chain, root.GetTransform(), later));
        ChainFrame now;
        ASSERT_TRUE(game::tentacle::CaptureChainFrame(chain, now));
        // Everything moves on before the frame is made.
        body.GetTransform().SetPosition(Vec3(9, 9, 9));
        root.GetTransform().SetLocalPosition(Vec3(-3, 0, 0));
        chainParent.GetTransform().SetLocalScale(Vec3(2));
        // Body, root and chain parent have all been changed by now, so a Make that read the live
        // transforms would give a different matrix. In the second pass the body's move does not
        // reach the chain at all.
        const ChainFrame made = later.Make();
        EXPECT_TRUE(made.hasParent);
        EXPECT_TRUE(SameBits(now.parentWorld, made.parentWorld));
        EXPECT_TRUE(SameBits(now.parentRotation, made.parentRotation));
    }
}

TEST(TentacleLayout, ChainFrameIsNotTakenForLaterOutsideTheGivenTop) {
    engine::World world(1);
    engine::GameObject& top = world.CreateObject("Top");
    engine::GameObject& other = world.CreateObject("Other");
    std::vector<Transform*> siblings{&world.CreateObject("A", &other.GetTransform()).GetTransform(),
                                     &world.CreateObject("B", &other.GetTransform()).GetTransform()};
    LaterChainFrame frame;
    // A and B do share a parent, but climbing from it never meets Top.
    EXPECT_FALSE(game::tentacle::CaptureChainFrameLater(siblings, top.GetTransform(), frame)) << "parent not below top";
    // Here the nodes hang from different parents, A from Other and C from Top, so no single parent
    // space could serve both.
    std::vector<Transform*> mixed{siblings[0], &world.CreateObject("C", &top.GetTransform()).GetTransform()};
    EXPECT_FALSE(game::tentacle::CaptureChainFrameLater(mixed, top.GetTransform(), frame)) << "no shared parent";
    // Deeper than the frame holds.
    Transform* deep = &top.GetTransform();
    // Builds MaxDepth levels below Top and hangs the leaf from the lowest. The path from the
    // leaf's parent up to and including Top is then MaxDepth + 1 nodes, and the capture must
    // refuse it rather than cut it short.
    for (int i = 0; i < LaterChainFrame::MaxDepth; ++i) deep = &world.CreateObject("Level", deep).GetTransform();
    std::vector<Transform*> tooDeep{&world.CreateObject("Leaf", deep).GetTransform()};
    EXPECT_FALSE(game::tentacle::CaptureChainFrameLater(tooDeep, top.GetTransform(), frame));
}
