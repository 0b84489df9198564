/*
 * Lays sibling nodes along a curve, either at once or in two stages. At once, LayProfile places
 * five points between start and end and reads the curve from their children, then LayBones spreads
 * the bones along it. In stages, LayProfileLater and CanLayBonesLater capture frames, PlaceProfile
 * places the points, ReadControlPoints fills the curve from the frame, and LayBones takes the
 * chain frame from Make. The staged calls must keep that order, since each uses what the one
 * before produced.
 */
#include "game/tentacles/TentacleLayout.h"

#include <string>

namespace game::tentacle {

using engine::Transform;
using engine::Vec3;

namespace {

// Bounds the bone positions held on the stack. Longer chains are placed bone by bone in the
// immediate LayBones and refused for later laying.
constexpr size_t MaxChain = 64;

// Places nodes that share one parent at world positions, in the parent's space as the
// frame gives it; each but the last is turned to face the next.
void PlaceInFrame(std::span<Transform* const> nodes, std::span<const Vec3> world, const ChainFrame& frame) {
    const size_t n = nodes.size();
    const engine::Mat4 toLocal = frame.hasParent ? glm::inverse(frame.parentWorld) : engine::Mat4(1.0f);
    const engine::Quat toLocalRotation = frame.hasParent ? glm::inverse(frame.parentRotation) : engine::Quat(1, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 local(toLocal * engine::Vec4(world[i], 1.0f));
        const Vec3 toNext = i + 1 < n ? world[i + 1] - world[i] : Vec3(0);
        // The length is squared, so neighbours closer than 1e-6 count as coincident. They give no
        // direction to face, and the node keeps its local rotation.
        if (glm::dot(toNext, toNext) >= 1e-12f)
            nodes[i]->SetLocalPositionAndRotation(local, toLocalRotation * engine::math::LookRotation(toNext));
        else
            nodes[i]->SetLocalPosition(local);
    }
}

// Places nodes at world positions, each but the last turned to face the next. Nodes that
// share one parent (the usual case) are set in its space with one matrix inverse for all.
void PlaceChain(std::span<Transform* const> nodes, std::span<const Vec3> world) {
    ChainFrame frame;
    if (!CaptureChainFrame(nodes, frame)) {
        // All nodes are moved before any is turned, because FaceNext reads the next node's world
        // position and needs the new one.
        for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetPosition(world[i]);
        FaceNext(nodes);
        return;
    }
    PlaceInFrame(nodes, world, frame);
}

}  // namespace

// Scene roots share a null parent and so count as siblings. An empty list passes the same way,
// with hasParent false.
bool CaptureChainFrame(std::span<Transform* const> nodes, ChainFrame& frame) {
    Transform* parent = nodes.empty() ? nullptr : nodes[0]->Parent();
    for (Transform* node : nodes)
        if (node->Parent() != parent) return false;
    frame.hasParent = parent != nullptr;
    if (parent) {
        frame.parentWorld = parent->LocalToWorldMatrix();
        frame.parentRotation = parent->Rotation();
    }
    return true;
}

bool CaptureChainFrameLater(std::span<Transform* const> nodes, const Transform& top, LaterChainFrame& frame) {
    Transform* parent = nodes.empty() ? nullptr : nodes[0]->Parent();
    if (!parent) return false;
    for (Transform* node : nodes)
        if (node->Parent() != parent) return false;
    // The path from the parent up to top, stored top first.
    int depth = 0;
    std::array<const Transform*, LaterChainFrame::MaxDepth> path;
    for (const Transform* t = parent;; t = t->Parent()) {
        // Both the chain's parent and top are counted, so with MaxDepth 4 the parent can lie at
        // most three levels below top. Reaching null means top is not above the chain.
        if (!t || depth == LaterChainFrame::MaxDepth) return false;
        path[size_t(depth++)] = t;
        if (t == &top) break;
    }
    frame.depth = depth;
    for (int i = 0; i < depth; ++i) {
        // The walk gathered nodes from the parent upwards. Reading them backwards puts top at
        // index 0, the order in which Make composes them.
        const Transform* t = path[size_t(depth - 1 - i)];
        frame.path[size_t(i)] = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
    const Transform* above = top.Parent();
    frame.hasAbove = above != nullptr;
    if (above) {
        frame.aboveWorld = above->LocalToWorldMatrix();
        frame.aboveRotation = above->Rotation();
    }
    return true;
}

ChainFrame LaterChainFrame::Make() const {
    // The steps Transform takes for each node's world values, from the top node down.
    ChainFrame frame;
    // Holds even when top is a scene root, since the capture refuses a chain without a parent.
    frame.hasParent = true;
    for (int i = 0; i < depth; ++i) {
        const NodeLocal& l = path[size_t(i)];
        if (i == 0 && !hasAbove) {
            frame.parentWorld = engine::math::TRS(l.position, l.rotation, l.scale);
            frame.parentRotation = l.rotation;
            continue;
        }
        // After the first pass both references name the frame's own fields, which the assignments
        // below overwrite. Rotation and matrix are separate, so each is still the upper node's
        // value when it is used.
        const engine::Mat4& world = i == 0 ? aboveWorld : frame.parentWorld;
        const engine::Quat& rotation = i == 0 ? aboveRotation : frame.parentRotation;
        frame.parentRotation = glm::normalize(rotation * l.rotation);
        frame.parentWorld = Transform::WorldMatrixUnder(world, l.position, l.rotation, l.scale);
    }
    return frame;
}

void FaceNext(std::span<Transform* const> nodes) {
    // Comparing i + 1 with the size, instead of i with size - 1, keeps the unsigned bound from
    // wrapping on an empty list.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->LookAt(nodes[i + 1]->Position());
}

void ReadControlPoints(std::span<Transform* const> nodes, Bezier& bezier) {
    for (size_t i = 0; i < nodes.size(); ++i) bezier.SetPoint(int(i), nodes[i]->Position());
}

void LayProfile(std::span<Transform* const> points, std::span<Transform* const> childs, const Vec3& start,
                const Vec3& end, const Profile& profile, Bezier& bezier) {
    const size_t n = std::min(points.size(), profile.size());
    std::array<Vec3, 5> world;
    // With WalkProfile, start (0, 4, 0) and end (10, 0, 0), the points are (0, 4), (3, 5), (6, 6),
    // (8, 4) and (10, 0) in x and y: a negative weight on a drop lifts the leg above its start.
    for (size_t i = 0; i < n; ++i) world[i] = Weighted(start, end, profile[i].xz, profile[i].y);
    PlaceChain(points.first(n), std::span<const Vec3>(world.data(), n));
    // The children collected by FindParts ride on the points, so they are read only after the
    // points are placed and turned.
    ReadControlPoints(childs, bezier);
}

namespace {

// Bone i of n at the curve's value at coverage * i / (n - 1).
std::span<const Vec3> BonePoints(size_t n, const Bezier& bezier, float coverage, std::array<Vec3, MaxChain>& world) {
    // Five bones at coverage 0.5 sample t = 0, 0.125, 0.25, 0.375 and 0.5. A lone bone takes t =
    // 0, which avoids dividing by zero. The returned span views the caller's array and must not
    // outlive it.
    const float step = n > 1 ? coverage / float(n - 1) : 0.0f;
    for (size_t i = 0; i < n; ++i) world[i] = bezier.GetPoint(step * float(i));
    return std::span<const Vec3>(world.data(), n);
}

}  // namespace

bool LayProfileLater(std::span<Transform* const> points, std::span<Transform* const> childs, const Transform& top,
                     const Vec3& start, const Vec3& end, const Profile& profile, ProfileFrame& frame) {
    if (points.size() != 5 || childs.size() != 5) return false;
    // ReadControlPoints later multiplies parent, point and child directly, so a node in between
    // would be left out of the result.
    for (size_t i = 0; i < 5; ++i)
        if (childs[i]->Parent() != points[i]) return false;
    std::array<Vec3, 5> world;
    for (size_t i = 0; i < 5; ++i) world[i] = Weighted(start, end, profile[i].xz, profile[i].y);
    for (size_t i = 0; i + 1 < 5; ++i) {
        const Vec3 toNext = world[i + 1] - world[i];
        if (glm::dot(toNext, toNext) < 1e-12f) return false;
    }
    if (!CaptureChainFrameLater(points, top, frame.space)) return false;  // writes nothing when it fails
    frame.world = world;
    for (size_t i = 0; i < 5; ++i) {
        // Placing changes a point's position and rotation but not its scale, so only the scale is
        // taken here and PlaceProfile adds the rest.
        frame.point[i].scale = points[i]->LocalScale();
        frame.control[i] = {childs[i]->LocalPosition(), childs[i]->LocalRotation(), childs[i]->LocalScale()};
    }
    return true;
}

void PlaceProfile(std::span<Transform* const> points, ProfileFrame& frame) {
    frame.points = frame.space.Make();
    PlaceInFrame(points, frame.world, frame.points);
    for (size_t i = 0; i < 5; ++i) {
        // Copied back at once, so the control points can be worked out from the frame alone even
        // if the nodes move again first.
        frame.point[i].position = points[i]->LocalPosition();
        frame.point[i].rotation = points[i]->LocalRotation();
    }
}

// Needs PlaceProfile to have run on this frame. Until then the parent matrix and the points'
// positions and rotations are defaults or belong to an earlier profile.
void ReadControlPoints(const ProfileFrame& frame, Bezier& bezier) {
    // The same products the transforms form for themselves: parent, point, control point.
    for (size_t i = 0; i < 5; ++i) {
        const NodeLocal& p = frame.point[i];
        const NodeLocal& c = frame.control[i];
        const engine::Mat4 pointWorld = Transform::WorldMatrixUnder(frame.points.parentWorld, p.position, p.rotation, p.scale);
        // Column 3 of a glm matrix is its translation, here the control point's world position.
        bezier.SetPoint(int(i), Vec3(Transform::WorldMatrixUnder(pointWorld, c.position, c.rotation, c.scale)[3]));
    }
}

// At coverage 0 every bone lands on the curve's first point, and siblings then keep their
// rotations for want of a direction.
void LayBones(std::span<Transform* const> bones, const Bezier& bezier, float coverage) {
    const size_t n = bones.size();
    if (n == 0) return;
    if (n > MaxChain) {
        const float step = n > 1 ? coverage / float(n - 1) : 0.0f;
        for (size_t i = 0; i < n; ++i) bones[i]->SetPosition(bezier.GetPoint(step * float(i)));
        FaceNext(bones);
        return;
    }
    std::array<Vec3, MaxChain> world;
    PlaceChain(bones, BonePoints(n, bezier, coverage, world));
}

bool CanLayBonesLater(std::span<Transform* const> bones, const Transform& top, LaterChainFrame& frame) {
    // The capture runs last, so the frame is written only for a bone count that the deferred
    // LayBones accepts; outside these limits that overload lays nothing.
    return !bones.empty() && bones.size() <= MaxChain && CaptureChainFrameLater(bones, top, frame);
}

void LayBones(std::span<Transform* const> bones, const Bezier& bezier, float coverage, const ChainFrame& frame) {
    std::array<Vec3, MaxChain> world;
    if (bones.empty() || bones.size() > MaxChain) return;
    PlaceInFrame(bones, BonePoints(bones.size(), bezier, coverage, world), frame);
}

// Finds "Points" (five nodes with a child each), "Bones" (1..n) and the tube on "Model".
// Returns "" or what the template lacks.
std::string FindParts(Transform& root, const char* bonesPath, int firstBone, std::vector<Transform*>& points,
                      std::vector<Transform*>* childs, std::vector<Transform*>& bones) {
    // A failure further down can leave the lists partly filled, so a caller that tests them for
    // emptiness must clear them itself, as FreeTentacle::Awake does.
    points.clear();
    bones.clear();
    if (childs) childs->clear();
    Transform* pointsNode = root.Find("Points");
    if (!pointsNode || pointsNode->ChildCount() != 5) return "needs a child \"Points\" with five nodes";
    for (Transform* p : pointsNode->Children()) {
        if (childs && p->ChildCount() != 1) return "each of \"Points\" needs exactly one child";
        points.push_back(p);
        if (childs) childs->push_back(p->GetChild(0));
    }
    Transform* bonesNode = root.Find(bonesPath);
    // With firstBone 1 the node needs three children: child 0 is skipped and at least two are
    // driven.
    if (!bonesNode || bonesNode->ChildCount() < firstBone + 2)
        return std::string("needs a child \"") + bonesPath + "\" with at least two driven bones";
    for (int i = firstBone; i < bonesNode->ChildCount(); ++i) bones.push_back(bonesNode->GetChild(i));
    return {};
}

}  // namespace game::tentacle
