// The layout steps every tentacle kind shares: the five-point profile between a start and
// an end, the control points read from the profile points' children, and the bones laid
// along the curve. Internal to game/tentacles.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/tentacles/Bezier.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace game::tentacle {

struct ProfileWeight {
    float xz;  // weight of the x and z components, clamped to [0, 1]
    float y;   // weight of the height, not clamped
};
using Profile = std::array<ProfileWeight, 5>;

// Walking legs arch up and over before coming down; the catching arm rises late.
inline constexpr Profile WalkProfile{{{0, 0}, {0.3f, -0.25f}, {0.6f, -0.5f}, {0.8f, 0}, {1, 1}}};
inline constexpr Profile AttackProfile{{{0, 0}, {0.3f, 0}, {0.6f, 0.5f}, {0.8f, 0.7f}, {1, 1}}};

// start + (end - start) with x and z weighted by xz (clamped) and y by y.
inline engine::Vec3 Weighted(const engine::Vec3& start, const engine::Vec3& end, float xz, float y) {
    const engine::Vec3 d = end - start;
    const float w = engine::math::Clamp01(xz);
    return {start.x + d.x * w, start.y + d.y * y, start.z + d.z * w};
}

// The space a chain of sibling nodes is placed in: their parent's world matrix and
// rotation (identity for scene roots), as they stand when taken. The inverse is made when
// the chain is placed.
struct ChainFrame {
    engine::Mat4 parentWorld{1.0f};
    engine::Quat parentRotation{1, 0, 0, 0};
    bool hasParent = false;
};
// Takes the frame of nodes that share one parent; false when they do not.
bool CaptureChainFrame(std::span<engine::Transform* const> nodes, ChainFrame& frame);

// A node's local values as they stood when taken.
struct NodeLocal {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 scale{1};
};
// A ChainFrame taken now and made later: the world matrix and rotation of an ancestor that
// stands still while the chain is decided (a tentacle root's parent: the body, already worked
// out when the root was moved) and the local values of the nodes from below it down to the
// chain's parent. Make() works the parent's world values out of them exactly as the
// transforms would have then, so a frame nobody places costs no matrix work.
struct LaterChainFrame {
    static constexpr int MaxDepth = 4;
    engine::Mat4 aboveWorld{1.0f};
    engine::Quat aboveRotation{1, 0, 0, 0};
    bool hasAbove = false;             // false: the top node is a scene root
    std::array<NodeLocal, MaxDepth> path{};  // the top node first, the chain's parent last
    int depth = 0;
    ChainFrame Make() const;
};
// Takes the frame of nodes that share one parent at or below `top`, at most MaxDepth levels;
// false (the frame untouched) when they do not share one, the parent is not `top` or below it,
// or it lies deeper.
bool CaptureChainFrameLater(std::span<engine::Transform* const> nodes, const engine::Transform& top, LaterChainFrame& frame);

// Each node but the last turns to face the next one.
void FaceNext(std::span<engine::Transform* const> nodes);
// Places the profile points, turns them, and copies their children into the curve.
void LayProfile(std::span<engine::Transform* const> points, std::span<engine::Transform* const> childs,
                const engine::Vec3& start, const engine::Vec3& end, const Profile& profile, Bezier& bezier);
// Control points from the nodes' world positions.
void ReadControlPoints(std::span<engine::Transform* const> nodes, Bezier& bezier);

// Laying the profile later: the profile points' parent space (made when they are placed),
// where the points go (world space) and the local values of each point and its control point
// as they stood when the profile was decided (the points' once they are placed).
struct ProfileFrame {
    LaterChainFrame space;
    ChainFrame points;  // made from space by PlaceProfile
    std::array<engine::Vec3, 5> world{};
    std::array<NodeLocal, 5> point{}, control{};
};
// LayProfile decided now and done later: the points placed with PlaceProfile, the control
// points read with ReadControlPoints(frame). True (and the frame) when that is possible: the
// points share one parent, each control point is its point's child, each point but the last
// has a direction to the next. False leaves the frame as it was: lay the profile now, with
// LayProfile, once any profile decided earlier is placed (a point keeps the rotation placed
// last where it has no direction).
// `top`: an ancestor of the points that stands still while they are decided (CaptureChainFrameLater).
bool LayProfileLater(std::span<engine::Transform* const> points, std::span<engine::Transform* const> childs,
                     const engine::Transform& top, const engine::Vec3& start, const engine::Vec3& end,
                     const Profile& profile, ProfileFrame& frame);
// Places the points as the frame decided them, in the frame's parent space, and completes the
// frame for ReadControlPoints: the points get the local values laying them then would have.
void PlaceProfile(std::span<engine::Transform* const> points, ProfileFrame& frame);
// The control points where they stood when the frame was taken, whatever moved since.
void ReadControlPoints(const ProfileFrame& frame, Bezier& bezier);
// Bone i of n at the curve's value at coverage * i / (n - 1); each but the last faces the next.
void LayBones(std::span<engine::Transform* const> bones, const Bezier& bezier, float coverage);
// Laying bones later: true (and the frame) when the bones can be laid in a frame taken now
// (below `top`, as CaptureChainFrameLater), so that LayBones with frame.Make() gives them the
// local values laying them now would have.
bool CanLayBonesLater(std::span<engine::Transform* const> bones, const engine::Transform& top, LaterChainFrame& frame);
void LayBones(std::span<engine::Transform* const> bones, const Bezier& bezier, float coverage, const ChainFrame& frame);

// Finds "Points" (five nodes; with childs, exactly one child each, collected in order) and
// the bones: children firstBone.. of the node at bonesPath (at least two). Returns "" or
// what the template lacks.
std::string FindParts(engine::Transform& root, const char* bonesPath, int firstBone,
                      std::vector<engine::Transform*>& points, std::vector<engine::Transform*>* childs,
                      std::vector<engine::Transform*>& bones);

}  // namespace game::tentacle
