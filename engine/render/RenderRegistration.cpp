/*
 * Connects content files to the render code in two ways. LoadMesh turns the JSON of a mesh asset
 * into a Mesh, and RegisterRenderAssetTypes hands it to Resources as the loader for that file
 * type. RegisterRenderComponents gives the registry a text name for each component, enum value and
 * property, bound either straight to a member or to a setter and getter pair. Loading problems are
 * collected in ContentErrors instead of being thrown to the caller, and a mesh comes back only
 * when its file added none.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// {"shape": "Box", "size": [1, 1, 1]}, {"shape": "Sphere", "radius": 0.5}, ... or
// {"positions": [[x, y, z], ...], "indices": [...], "normals": [...], "uvs": [...]}.
std::shared_ptr<Mesh> LoadMesh(const AssetSource& source, Resources&, ContentErrors& errors) {
    Json j;
    JsonTextProblem problem;
    if (!ParseJsonText(source.bytes, j, problem)) {
        errors.Add(source.file, problem.Place(), "bad JSON: " + problem.message);
        return nullptr;
    }
    // On an array or a number, find returns end, so without this check such a file would be
    // reported as lacking "shape" or "positions".
    if (!j.is_object()) {
        errors.Add(source.file, "", "not a JSON object");
        return nullptr;
    }
    // A missing key gives the fallback silently, while a key with a bad value adds an error. What
    // is returned after an error no longer matters, because the count check at the end of LoadMesh
    // drops the mesh.
    auto number = [&](const char* key, float fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        float value = fallback;
        if (!FloatOf(*it, value)) errors.Add(source.file, std::string("/") + key, "expected a number within a float's range");
        return value;
    };
    auto vec = [&](const char* key, Vec3 fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        Vec3 v;
        // The size is tested first, so the short circuit keeps the indexing inside the array: [1,
        // 2] is reported, not read past its end.
        if (!it->is_array() || it->size() != 3 || !FloatOf((*it)[0], v.x) || !FloatOf((*it)[1], v.y) || !FloatOf((*it)[2], v.z)) {
            errors.Add(source.file, std::string("/") + key, "expected [x, y, z]");
            return fallback;
        }
        return v;
    };
    // The errors are compared by count and not tested for being empty, so entries already in the
    // list do not fail this mesh.
    size_t before = errors.Size();
    std::shared_ptr<Mesh> mesh;
    if (auto shape = j.find("shape"); shape != j.end()) {
        std::string s = shape->is_string() ? shape->get<std::string>() : "";
        Vec3 size = vec("size", Vec3(1));
        // Both are read before the shape is looked at, so a malformed "height" fails even a Box.
        // RoundedBox asks for "radius" again because its default is 0.1, where Sphere, Capsule and
        // Cylinder get 0.5.
        float radius = number("radius", 0.5f), height = number("height", 2.0f);
        // The flat shapes take two components of size: [4, 1, 6] makes a Plane of 4 by 6 (x and z)
        // but a Quad of 4 by 1 (x and y).
        if (s == "Box") mesh = Mesh::Box(size);
        else if (s == "RoundedBox") mesh = Mesh::RoundedBox(size, number("radius", 0.1f));
        else if (s == "Sphere") mesh = Mesh::Sphere(radius);
        else if (s == "Capsule") mesh = Mesh::Capsule(radius, height);
        else if (s == "Cylinder") mesh = Mesh::Cylinder(radius, height);
        else if (s == "Plane") mesh = Mesh::Plane(Vec2(size.x, size.z));
        else if (s == "Quad") mesh = Mesh::Quad(Vec2(size.x, size.y));
        else errors.Add(source.file, "/shape",
                        "unknown shape (expected Box, RoundedBox, Sphere, Capsule, Cylinder, Plane or Quad)");
    } else if (auto positions = j.find("positions"); positions != j.end()) {
        std::vector<Vec3> p, n;
        std::vector<Vec2> uv;
        std::vector<uint32_t> indices;
        // A coordinate a float cannot hold is bad vertex data like a missing one.
        auto f = [](const Json& v) {
            float out = 0;
            if (!FloatOf(v, out)) throw std::out_of_range("a coordinate is not a number within a float's range");
            return out;
        };
        // Malformed data leaves through an exception: at() throws on a short or wrongly typed
        // element, f on a bad number and get on an index that is no number. So a position of [1,
        // 2] ends in the catch at v.at(2), while a fourth coordinate would be ignored.
        try {
            for (auto& v : *positions) p.emplace_back(f(v.at(0)), f(v.at(1)), f(v.at(2)));
            if (j.contains("normals"))
                for (auto& v : j["normals"]) n.emplace_back(f(v.at(0)), f(v.at(1)), f(v.at(2)));
            // Normals and uvs are optional and reach FromData as empty vectors when their key is
            // absent.
            if (j.contains("uvs"))
                for (auto& v : j["uvs"]) uv.emplace_back(f(v.at(0)), f(v.at(1)));
            // Indices are required, unlike normals and uvs: at() throws when the key is missing,
            // and the catch reports it.
            for (auto& i : j.at("indices")) indices.push_back(i.get<uint32_t>());
        } catch (const std::exception& e) {
            errors.Add(source.file, "", std::string("bad vertex data: ") + e.what());
            return nullptr;
        }
        std::string error;
        // FromData signals failure with a null mesh and a text, which becomes a content error
        // here.
        mesh = Mesh::FromData(source.path, p, n, uv, indices, &error);
        if (!mesh) errors.Add(source.file, "", error);
    } else {
        errors.Add(source.file, "", "a mesh needs \"shape\" or \"positions\"");
    }
    // A Sphere with a bad "height" has been built by now, yet it is dropped here, so a file with
    // an error never yields a half-right mesh.
    return errors.Size() == before ? mesh : nullptr;
}

}  // namespace

void RegisterRenderAssetTypes(Resources& resources) {
    resources.RegisterAssetType<Mesh>("Mesh", {".mesh.json"}, LoadMesh);
}

// The strings are the names content files use, so changing one breaks files that mention it, while
// renaming a C++ member only needs its pointer updated here. The two enums are registered ahead of
// the components whose properties have those types.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Enum<Camera::ClearFlags>("ClearFlags", {{"SolidColor", Camera::ClearFlags::SolidColor},
                                                      {"DepthOnly", Camera::ClearFlags::DepthOnly},
                                                      {"Nothing", Camera::ClearFlags::Nothing}});
    registry.Enum<HorizontalAlign>("HorizontalAlign", {{"Left", HorizontalAlign::Left},
                                                        {"Center", HorizontalAlign::Center},
                                                        {"Right", HorizontalAlign::Right}});
    // The material getter reads SharedMaterial, the counterpart of the setter, whereas the mesh
    // pass draws with DrawnMaterial.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Setter<MeshPtr>("mesh", [](MeshRenderer& r, const MeshPtr& m) { r.SetMesh(m); },
                         [](const MeshRenderer& r) { return r.GetMesh(); })
        .Setter<MaterialPtr>("material", [](MeshRenderer& r, const MaterialPtr& m) { r.SetSharedMaterial(m); },
                             [](const MeshRenderer& r) { return r.SharedMaterial(); })
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("shadowRadius", &MeshRenderer::shadowRadius);
    // Plain members are enough here: BeginCamera reads the clear flags, background colour and
    // culling mask again for each camera it draws, so a changed value shows without any
    // notification.
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
    // The renderer multiplies the two: a colour channel of 0.5 at intensity 2 lights with 1.0.
    registry.Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    // Text, size and alignment go through the component's own setters, while the colours, outline
    // width and billboard flag are written directly.
    registry.Register<WorldText>("WorldText")
        .Setter<std::string>("text", [](WorldText& t, const std::string& s) { t.SetText(s); },
                                 [](const WorldText& t) { return t.Text(); })
        .Setter<float>("size", [](WorldText& t, const float& s) { t.SetSize(s); }, [](const WorldText& t) { return t.Size(); })
        .Setter<HorizontalAlign>("alignment", [](WorldText& t, const HorizontalAlign& a) { t.SetAlignment(a); },
                                     [](const WorldText& t) { return t.Alignment(); })
        .Field("color", &WorldText::color)
        .Field("outlineWidth", &WorldText::outlineWidth)
        .Field("outlineColor", &WorldText::outlineColor)
        .Field("billboard", &WorldText::billboard);
    registry.Register<Billboard>("Billboard")
        .Field("texture", &Billboard::texture)
        .Field("color", &Billboard::color)
        .Field("size", &Billboard::size)
        .Field("uvRect", &Billboard::uvRect)
        .Field("additive", &Billboard::additive)
        .Field("faceCamera", &Billboard::faceCamera);
    // The seed travels as a signed number and is cast both ways: -1 in a file is stored as the
    // largest uint64_t and read back as -1.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        // Bursts as [time, count] pairs.
        .Setter<std::vector<Vec2>>("bursts",
                                   [](ParticleSystem& p, const std::vector<Vec2>& bursts) {
                                       // Clearing first makes the property replace the list
                                       // instead of adding to it. The count loses its fraction:
                                       // [0.5, 12.9] becomes a burst of 12 at time 0.5.
                                       p.bursts.clear();
                                       for (const Vec2& b : bursts) p.bursts.push_back({b.x, int(b.y)});
                                   },
                                   [](const ParticleSystem& p) {
                                       // Builds the pairs in the order the setter takes them. A
                                       // float holds whole counts exactly up to 16777216, so
                                       // ordinary counts survive the round trip.
                                       std::vector<Vec2> out;
                                       for (const ParticleBurst& b : p.bursts) out.emplace_back(b.time, float(b.count));
                                       return out;
                                   })
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("speedRandomness", &ParticleSystem::speedRandomness)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("emitRadius", &ParticleSystem::emitRadius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("sizeOverLifeEnd", &ParticleSystem::sizeOverLifeEnd)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("additive", &ParticleSystem::additive)
        .Field("texture", &ParticleSystem::texture)
        .Setter<int64_t>("seed", [](ParticleSystem& p, const int64_t& seed) { p.seed = uint64_t(seed); },
                                [](const ParticleSystem& p) { return int64_t(p.seed); });
    // Rings and sides are set in one call and cut to whole numbers, so [12.7, 8] gives 12 rings
    // and 8 sides. The getters return their values in the order the setters read them.
    registry.Register<TubeRenderer>("TubeRenderer")
        // [rings, sides]
        .Setter<Vec2>("shape", [](TubeRenderer& t, const Vec2& s) { t.SetShape(int(s.x), int(s.y)); },
                          [](const TubeRenderer& t) { return Vec2(float(t.Rings()), float(t.Sides())); })
        // [base radius, tip radius, power]
        .Setter<Vec3>("radiusCurve", [](TubeRenderer& t, const Vec3& c) { t.SetRadiusCurve(c.x, c.y, c.z); },
                                [](const TubeRenderer& t) { return t.RadiusCurve(); })
        // thickness = radius * scale^scaleExponent
        .Setter<float>("scaleExponent", [](TubeRenderer& t, const float& e) { t.SetScaleExponent(e); },
                                 [](const TubeRenderer& t) { return t.ScaleExponent(); })
        .Setter<MaterialPtr>("material", [](TubeRenderer& t, const MaterialPtr& m) { t.SetSharedMaterial(m); },
                             [](const TubeRenderer& t) { return t.SharedMaterial(); })
        .Field("castShadows", &TubeRenderer::castShadows);
}

}  // namespace engine
