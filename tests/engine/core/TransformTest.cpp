/*
 * Builds small object trees and checks how local and world placement, paths, sibling order and
 * activity follow from the parent links. World values are composed from the parents' position,
 * rotation and scale, so a change to a parent shows in its children without touching them.
 * Comparisons allow a small error, because rotations do not give exact floats.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const Vec3& expected, const Vec3& actual, float eps = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}
}  // namespace

TEST(Transform, WorldValuesComposeThroughParents) {
    World world;
    auto& parent = world.CreateObject("P");
    auto& child = world.CreateObject("C", &parent.GetTransform());
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // Scale comes first, then rotation, then position: (0, 0, 1) grows to (0, 0, 2), turns to (2,
    // 0, 0) and moves to (12, 0, 0). InverseTransformPoint undoes the steps in reverse.
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +z of a parent turned 90 degrees about y points along +x.
    ExpectNear({12, 0, 0}, child.GetTransform().Position());
    ExpectNear({1, 0, 0}, child.GetTransform().Forward());
    ExpectNear({0, 0, 1}, parent.GetTransform().InverseTransformPoint({12, 0, 0}));

    // Setting a world position solves for the local one: 4 above the parent, divided by its scale
    // of 2, is 2. The turn about y leaves this axis alone.
    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear({0, 2, 0}, child.GetTransform().LocalPosition());
}

TEST(Transform, SetParentKeepsOrResetsWorldPlacement) {
    World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    a.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetPosition({1, 2, 3});
    // With true the world position is kept and the local one recomputed, 1 - 5 = -4 in x.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear({1, 2, 3}, b.GetTransform().Position());
    ExpectNear({-4, 2, 3}, b.GetTransform().LocalPosition());
    // With false the local values stay as they are, so without a parent (-4, 2, 3) becomes the
    // world position.
    b.GetTransform().SetParent(nullptr, false);
    ExpectNear({-4, 2, 3}, b.GetTransform().Position());
    EXPECT_EQ(2u, world.ActiveScene().Roots().size());
}

TEST(Transform, PathLookupSiblingOrderAndCycles) {
    World world;
    auto& root = world.CreateObject("Root");
    auto& top = world.CreateObject("Top", &root.GetTransform());
    auto& money = world.CreateObject("Money", &top.GetTransform());
    auto& num = world.CreateObject("Num", &money.GetTransform());
    auto& second = world.CreateObject("Second", &top.GetTransform());
    EXPECT_EQ(&num, root.Find("Top/Money/Num"));
    EXPECT_EQ(nullptr, root.Find("Top/Money/Nope"));
    // Names are compared with case. An object's Find starts below itself, whereas World::Find
    // begins with the name of a root.
    EXPECT_EQ(nullptr, root.Find("top/Money"));
    EXPECT_EQ(&num, world.Find("Root/Top/Money/Num"));

    EXPECT_EQ(1, second.GetTransform().SiblingIndex());
    second.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(0, second.GetTransform().SiblingIndex());
    EXPECT_EQ(&second.GetTransform(), top.GetTransform().GetChild(0));

    // Num is a descendant of Top, so this would cut the branch off from Root as a closed loop. The
    // call leaves the old parent in place.
    top.GetTransform().SetParent(&num.GetTransform());
    EXPECT_EQ(&root.GetTransform(), top.GetTransform().Parent()) << "a cycle is refused";
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    World world;
    auto& a = world.CreateObject("A");
    a.GetTransform().SetPosition({0, 0, 0});
    a.GetTransform().LookAt({3, 0, 0});
    ExpectNear({1, 0, 0}, a.GetTransform().Forward());
    ExpectNear({0, 1, 0}, a.GetTransform().Up());
    // The target is a point, not a direction. From the origin, (0, 5, 5) normalizes to the same
    // direction as (0, 1, 1).
    a.GetTransform().LookAt({0, 5, 5});
    ExpectNear(glm::normalize(Vec3(0, 1, 1)), a.GetTransform().Forward());
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 300), Vec3(350, 90, 5)}) {
        Vec3 back = math::ToEulerDegrees(math::EulerDegrees(e));
        Quat a = math::EulerDegrees(e), b = math::EulerDegrees(back);
        // Rotations are compared instead of the angles, since different Euler triples can describe
        // the same turn.
        EXPECT_LT(math::Angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, ActiveInHierarchyFollowsReparenting) {
    World world;
    auto& off = world.CreateObject("Off");
    off.SetActive(false);
    auto& c = world.CreateObject("C");
    // The object's own flag stays true throughout. Only its place under an inactive parent
    // switches it off, and leaving that parent brings it back.
    c.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(c.IsActiveInHierarchy());
    c.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(c.IsActiveInHierarchy());
}
