// The passes of the OpenGL back end: one camera's (clear and matrices, sort meshes, scene
// uniforms, opaque meshes, tubes, blob shadows, blended meshes, sprites) with the mesh
// programs and looks they draw with, and the 2D lists'.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystemGlState.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// The low quality's thresholds, as a bounding sphere's radius on screen in target heights,
// so a tall screen picks the same detail as a small one and only spends more pixels on it.
constexpr float CoarseBelowScreen = 40.0f / 960.0f;     // primitives draw their coarse version
constexpr float VertexLitBelowScreen = 80.0f / 960.0f;  // glossy or rim-lit materials light per vertex
constexpr float BackdropAboveScreen = 0.5f;             // the ground, the track

// Points the bound vertex array's per-instance attributes at instances from byte offset on.
void PointInstances(GLuint buffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto at = [&](size_t field) { return reinterpret_cast<void*>(offset + field); };
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(InstanceModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(InstanceNormalMatrixLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normalMatrix) + c * sizeof(Vec3)));
    glVertexAttribPointer(InstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
}

InstanceData InstanceOf(const MeshItem& item) {
    return {*item.model, glm::inverseTranspose(Mat3(*item.model)), item.material->GetColor()};
}

uint64_t HashFloats(std::initializer_list<float> values, uint64_t h = 1469598103934665603ull) {
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

uint64_t TextureSerial(const MaterialLook& look) { return look.texture ? look.texture->serial.Value() : 0; }

SpriteFill FillOf(const Image* texture, bool distanceField, float outline) {
    if (distanceField) return outline > 0.0f ? SpriteFill::Outlined : SpriteFill::DistanceField;
    return texture ? SpriteFill::Textured : SpriteFill::Plain;
}

}  // namespace

// What the material gives its draws besides the colour.
MaterialLook RenderSystem::Gpu::State::LookOf(RenderSystem& rs, const Material& material) const {
    MaterialLook look;
    const Image* texture = rs.FindTexture(material.MainTexture());
    if (texture && texture->width > 0 && texture->height > 0) look.texture = texture;
    Vec2 offset = material.GetTextureOffset("_MainTex"), scale = material.GetTextureScale("_MainTex");
    // "_Offset" in [0, 1] lifts the main texture by that share of the surface's v extent
    // (a rolling door or a level rising with progress): in texture units, scale.y of it.
    offset.y -= std::clamp(material.GetFloat("_Offset", 0.0f), 0.0f, 1.0f) * scale.y;
    look.texST = Vec4(scale.x, scale.y, offset.x, offset.y);
    look.rim = material.GetColor("_RimColor", Color::Clear());
    look.rimPower = material.GetFloat("_RimPower", 3.0f);
    look.gloss = material.GetFloat("_Glossiness", 0.0f);
    look.hash = HashFloats({look.texST.x, look.texST.y, look.texST.z, look.texST.w, look.rim.r, look.rim.g, look.rim.b,
                            look.rim.a, look.rimPower, look.gloss},
                           TextureSerial(look));
    return look;
}

// What a draw asks of the mesh program: texture, lighting, highlight, rim, fog, blending.
uint32_t RenderSystem::Gpu::State::FeaturesOf(Material::Shading shading, const MaterialLook& look, bool vertexLit) const {
    uint32_t f = 0;
    if (look.texture) f |= MeshTextured;
    if (shading == Material::Shading::Lit) {
        f |= vertexLit ? MeshVertexLit : MeshPixelLit;
        if (look.gloss > 0.0f) f |= MeshGloss;
        if (look.rim.a > 0.0f) f |= MeshRim;
    }
    if (fog) f |= low ? MeshVertexFog : MeshPixelFog;
    if (low) f |= MeshFastPow;
    if (shading == Material::Shading::Additive) f |= MeshPremultiply;
    return f;
}

// Binds the mesh program for these features, with this camera's scene uniforms.
bool RenderSystem::Gpu::State::UseMeshProgram(uint32_t features) {
    MeshProgram* p = programs.Mesh(features);
    if (!p) return false;
    if (p != current) glUseProgram(p->id);
    current = p;
    if (p->sceneStamp == scene.stamp) return true;
    p->sceneStamp = scene.stamp;
    const MeshUniforms& u = p->u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(scene.viewProj));
    glUniform3f(u.cameraPos, scene.cameraPos.x, scene.cameraPos.y, scene.cameraPos.z);
    glUniform3f(u.cameraForward, scene.cameraForward.x, scene.cameraForward.y, scene.cameraForward.z);
    glUniform3f(u.toLight, scene.toLight.x, scene.toLight.y, scene.toLight.z);
    glUniform3f(u.lightColor, scene.lightColor.r, scene.lightColor.g, scene.lightColor.b);
    glUniform3f(u.ambient, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    glUniform2f(u.fog, scene.fog.x, scene.fog.y);
    glUniform3f(u.fogColor, scene.fogColor.r, scene.fogColor.g, scene.fogColor.b);
    return true;
}

// The look's uniforms on the mesh program in use.
void RenderSystem::Gpu::State::UseLook(const MaterialLook& look) {
    const MeshUniforms& u = current->u;
    glUniform4f(u.mainTexST, look.texST.x, look.texST.y, look.texST.z, look.texST.w);
    glUniform4f(u.rimColor, look.rim.r, look.rim.g, look.rim.b, look.rim.a);
    glUniform1f(u.rimPower, look.rimPower);
    glUniform1f(u.gloss, look.gloss);
    if (u.mainTex < 0) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Texture(look.texture));
}

// The items' model matrices and colours, appended to the frame's instances; returns their offset.
size_t RenderSystem::Gpu::State::AppendInstances(const MeshItem* items, size_t count) {
    instanceData.clear();
    for (size_t i = 0; i < count; ++i) instanceData.push_back(InstanceOf(items[i]));
    return instances.Append(instanceData.data(), instanceData.size());
}

// One draw call: count instances of first's mesh and look, read from offset of the instances.
void RenderSystem::Gpu::State::DrawInstances(RenderSystem& rs, const MeshItem& first, size_t count, size_t offset) {
    GpuMesh* g = Upload(*first.mesh);
    if (!g || !UseMeshProgram(first.features)) return;
    UseLook(first.look);
    glBindVertexArray(g->vao);
    PointInstances(instances.vbo, offset);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    RenderStats& stats = rs.m_Stats;
    ++stats.drawCalls;
    stats.objectsDrawn += int(count);
    stats.triangles += g->indexCount / 3 * int(count);
}

void RenderSystem::Gpu::DrawCamera(RenderSystem& rs, Camera& camera) {
    State& s = *m;
    const CameraView view = s.BeginCamera(camera);
    s.CollectMeshes(rs, view);
    s.SetSceneUniforms(rs, view);
    s.DrawOpaque(rs);
    s.DrawTubes(rs, view);
    s.DrawShadows(rs, view);
    s.DrawTransparent(rs);
    s.DrawSprites(rs, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Binds the frame target, clears as the camera asks and works out its matrices.
CameraView RenderSystem::Gpu::State::BeginCamera(Camera& camera) {
    target.Bind();
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    CameraView v;
    v.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    v.frustum = Frustum::FromMatrix(v.viewProj);
    const Transform& t = camera.GetTransform();
    v.eye = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.forward = t.Forward();
    v.mask = camera.cullingMask;
    // Projection [1][1] is 1 / tan(fov / 2): a unit radius at distance 1 spans that many half screens.
    Mat4 projection = camera.ProjectionMatrix();
    screensPerUnit = std::abs(projection[1][1]) * 0.5f;
    return v;
}

// Sorts the visible meshes into opaque draw groups (below) and blended ones (by queue, then
// far first), each with the look and program features it is drawn with.
void RenderSystem::Gpu::State::CollectMeshes(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    opaque.clear();
    transparent.clear();
    auto classify = [&](const MeshPtr& mesh, const Mat4& model, const Material* material, const Bounds& b) {
        if (!view.frustum.Intersects(b)) {
            ++stats.objectsCulled;
            return;
        }
        MeshItem item{&mesh, &model, material, glm::dot(b.center - view.eye, view.forward)};
        item.queue = material->RenderQueue();
        item.look = LookOf(rs, *material);
        Material::Shading sh = material->GetShading();
        if (sh != Material::Shading::Lit && sh != Material::Shading::Unlit) {
            item.features = FeaturesOf(sh, item.look, false);
            transparent.push_back(item);
            return;
        }
        bool vertexLit = false;
        if (low) {
            // How big it is on screen picks the cheaper ways of drawing it.
            float size = glm::length(b.extents) * screensPerUnit / std::max(glm::length(b.center - view.eye), 1e-3f);
            if (size < CoarseBelowScreen && mesh->Coarse()) item.mesh = &mesh->Coarse();
            // Without a highlight or a rim the lighting varies too slowly to show per vertex.
            bool viewDependent = item.look.gloss > 0.0f || item.look.rim.a > 0.0f;
            vertexLit = size < VertexLitBelowScreen || !viewDependent;
            item.backdrop = size > BackdropAboveScreen;
        }
        item.features = FeaturesOf(sh, item.look, vertexLit);
        opaque.push_back(item);
    };
    for (const MeshRenderer* r : rs.m_Meshes.Items()) {
        const Material* material = r->DrawnMaterial().get();
        if (!material || !r->GetMesh() || !view.Sees(*r)) continue;
        const Mat4& model = r->GetTransform().LocalToWorldMatrix();
        classify(r->GetMesh(), model, material, r->GetMesh()->LocalBounds().Transformed(model));
    }
    for (const ImmediateMesh& im : rs.m_Immediate) {
        if (!im.mesh || !im.material || !(Layers::Mask(im.layer) & view.mask)) continue;
        classify(im.mesh, im.model, im.material.get(), im.mesh->LocalBounds().Transformed(im.model));
    }
    // Objects of one mesh and one look together, near first, then each such run is a draw
    // group; the groups draw by queue, what fills the screen (low quality) after what stands on
    // it, and near first, so hidden pixels fail the depth test before they are shaded. Among
    // equals, meshes and textures go in the order they were made (their serial numbers), never
    // by address: where two coplanar surfaces tie in depth the one drawn last shows, and that
    // must not change from run to run.
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.backdrop != b.backdrop) return b.backdrop;
        if (a.mesh->get() != b.mesh->get()) return (*a.mesh)->Serial() < (*b.mesh)->Serial();
        if (a.features != b.features) return a.features < b.features;
        if (a.look.texture != b.look.texture) return TextureSerial(a.look) < TextureSerial(b.look);
        if (a.look.hash != b.look.hash) return a.look.hash < b.look.hash;
        return a.distance < b.distance;
    });
    groups.clear();
    for (uint32_t i = 0; i < uint32_t(opaque.size()); ++i) {
        if (groups.empty() || !opaque[groups.back().first].SameDraw(opaque[i])) groups.push_back({i, 0, opaque[i].distance});
        ++groups.back().count;
    }
    std::sort(groups.begin(), groups.end(), [&](const DrawGroup& a, const DrawGroup& b) {
        const MeshItem &x = opaque[a.first], &y = opaque[b.first];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.backdrop != y.backdrop) return y.backdrop;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.first < b.first;
    });
    std::sort(transparent.begin(), transparent.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
}

// The mesh programs' per-camera uniforms: camera, light, ambient and fog (each program
// takes them when it is first used for this camera).
void RenderSystem::Gpu::State::SetSceneUniforms(RenderSystem& rs, const CameraView& view) {
    const RenderSettings& settings = rs.m_Settings;
    scene.toLight = Vec3(0, 1, 0);
    scene.lightColor = Color::Black();
    if (Light* light = rs.MainLight()) {
        scene.toLight = -light->GetTransform().Forward();
        scene.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity);
    }
    scene.viewProj = view.viewProj;
    scene.cameraPos = view.eye;
    scene.cameraForward = view.forward;
    scene.ambient = settings.ambientLight;
    scene.fog = Vec2(settings.fogStart, settings.fogEnd);
    scene.fogColor = settings.fogColor;
    ++scene.stamp;
}

void RenderSystem::Gpu::State::DrawOpaque(RenderSystem& rs) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // +z into the screen: outward faces wind clockwise on screen
    // Every group's instances in one upload, in drawing order.
    instanceData.clear();
    for (const DrawGroup& g : groups)
        for (uint32_t i = g.first; i < g.first + g.count; ++i) instanceData.push_back(InstanceOf(opaque[i]));
    if (instanceData.empty()) return;
    size_t offset = instances.Append(instanceData.data(), instanceData.size());
    for (const DrawGroup& g : groups) {
        DrawInstances(rs, opaque[g.first], g.count, offset);
        offset += g.count * sizeof(InstanceData);
    }
}

// Tubes: world-space vertices of every visible tube in one buffer, one draw per material.
void RenderSystem::Gpu::State::DrawTubes(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    visibleTubes.clear();
    for (const TubeRenderer* t : rs.m_Tubes.Items()) {
        if (!t->DrawnMaterial() || !view.Sees(*t) || t->BoneCount() < 2) continue;
        if (!view.frustum.Intersects(t->WorldBounds())) {
            ++stats.objectsCulled;
            continue;
        }
        visibleTubes.push_back(t);
    }
    if (visibleTubes.empty()) return;
    std::sort(visibleTubes.begin(), visibleTubes.end(),
              [](const TubeRenderer* a, const TubeRenderer* b) { return a->DrawnMaterial()->Serial() < b->DrawnMaterial()->Serial(); });
    tubeVertices.clear();
    tubeIndices.clear();
    for (const TubeRenderer* t : visibleTubes) {
        uint32_t base = uint32_t(tubeVertices.size());
        tubeVertices.insert(tubeVertices.end(), t->Vertices().begin(), t->Vertices().end());
        for (uint32_t i : t->Indices()) tubeIndices.push_back(base + i);
    }
    tubes.Upload(tubeVertices.data(), tubeVertices.size() * sizeof(MeshVertex), tubeIndices.data(),
                 tubeIndices.size() * sizeof(uint32_t));
    size_t first = 0, index = 0;
    for (size_t i = 0; i < visibleTubes.size(); ++i) {
        const TubeRenderer* t = visibleTubes[i];
        index += t->Indices().size();
        ++stats.objectsDrawn;
        bool last = i + 1 == visibleTubes.size() || visibleTubes[i + 1]->DrawnMaterial() != t->DrawnMaterial();
        if (!last) continue;
        const Material& material = *t->DrawnMaterial();
        MaterialLook look = LookOf(rs, material);
        if (!UseMeshProgram(FeaturesOf(material.GetShading(), look, false))) {
            first = index;
            continue;
        }
        UseLook(look);
        InstanceData world{Mat4(1.0f), Mat3(1.0f), material.GetColor()};  // the vertices are in world space
        bool blended = material.GetShading() == Material::Shading::Transparent || material.GetShading() == Material::Shading::Additive;
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(material.GetShading() == Material::Shading::Additive ? GL_ONE : GL_SRC_ALPHA,
                        material.GetShading() == Material::Shading::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindVertexArray(tubes.vao);
        PointInstances(instances.vbo, instances.Append(&world, 1));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(index - first), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)), 1);
        if (blended) glDisable(GL_BLEND);
        ++stats.drawCalls;
        stats.triangles += int((index - first) / 3);
        first = index;
    }
}

// Blob shadows on the ground, pulled towards the camera so they win over the ground's depth.
void RenderSystem::Gpu::State::DrawShadows(RenderSystem& rs, const CameraView& view) {
    CollectShadows(rs, view.frustum, view.mask);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    FlushSprites(view.viewProj, rs.m_Stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Blended meshes back to front, without writing depth.
void RenderSystem::Gpu::State::DrawTransparent(RenderSystem& rs) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    if (transparent.empty()) return;
    size_t offset = AppendInstances(transparent.data(), transparent.size());
    for (const MeshItem& item : transparent) {
        if (item.material->GetShading() == Material::Shading::Additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawInstances(rs, item, 1, offset);
        offset += sizeof(InstanceData);
    }
}

// Sprites: world text, billboards and particles, farthest first.
void RenderSystem::Gpu::State::DrawSprites(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    spriteObjects.clear();
    for (WorldText* t : rs.m_Texts.Items()) {
        if (!view.Sees(*t) || t->Text().empty()) continue;
        Vec3 p = t->GetTransform().Position();
        float extent = t->Size() * float(t->Text().size());
        if (!view.frustum.Intersects(Bounds(p, Vec3(extent)))) { ++stats.objectsCulled; continue; }
        spriteObjects.push_back({SpriteObject::Text, t, glm::dot(p - view.eye, view.forward)});
    }
    for (Billboard* b : rs.m_Billboards.Items()) {
        if (!view.Sees(*b)) continue;
        Vec3 p = b->GetTransform().Position();
        if (!view.frustum.Intersects(Bounds(p, Vec3(std::max(b->size.x, b->size.y))))) { ++stats.objectsCulled; continue; }
        spriteObjects.push_back({SpriteObject::Board, b, glm::dot(p - view.eye, view.forward)});
    }
    for (ParticleSystem* p : rs.m_Particles.Items()) {
        if (!view.Sees(*p) || p->ParticleCount() == 0) continue;
        Vec3 at = p->GetTransform().Position();
        spriteObjects.push_back({SpriteObject::Particles, p, glm::dot(at - view.eye, view.forward)});
    }
    std::sort(spriteObjects.begin(), spriteObjects.end(),
              [](const SpriteObject& a, const SpriteObject& b) { return a.distance > b.distance; });
    for (const SpriteObject& o : spriteObjects) {
        ++stats.objectsDrawn;
        if (o.kind == SpriteObject::Text) QueueText(rs, *static_cast<WorldText*>(o.component), view);
        else if (o.kind == SpriteObject::Board) QueueBillboard(rs, *static_cast<Billboard*>(o.component), view);
        else QueueParticles(rs, *static_cast<ParticleSystem*>(o.component), view);
    }
    FlushSprites(view.viewProj, stats);
}

void RenderSystem::Gpu::DrawList(RenderSystem& rs, const DrawList2D& list) {
    if (list.Indices().empty()) return;
    State& s = *m;
    RenderStats& stats = rs.m_Stats;
    s.lines2d.Upload(list.Vertices().data(), list.Vertices().size() * sizeof(Vertex2D), list.Indices().data(),
                     list.Indices().size() * sizeof(uint32_t));
    s.target.Bind();
    SpriteFill inUse = s.SetSpriteViewProj(glm::ortho(0.0f, float(s.target.width), float(s.target.height), 0.0f, -1.0f, 1.0f));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand2D& c : list.Commands()) {
        if (!c.indexCount) continue;
        if (c.clip.IsSet()) {
            glEnable(GL_SCISSOR_TEST);
            int x = int(std::floor(c.clip.rect.x)), w = int(std::ceil(c.clip.rect.z));
            int y = s.target.height - int(std::ceil(c.clip.rect.y + c.clip.rect.w)), h = int(std::ceil(c.clip.rect.w));
            glScissor(x, y, std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        SpriteFill fill = FillOf(c.texture, c.fill == Fill2D::DistanceField, c.outlineWidth);
        s.UseSpriteProgram(fill, inUse);
        const SpriteProgram& p = s.programs.Sprite(fill);
        if (fill != SpriteFill::Plain) glBindTexture(GL_TEXTURE_2D, s.Texture(c.texture));
        // Text keeps its mipmaps: small labels are minified from the glyph atlas.
        if (s.low) glBindSampler(0, fill == SpriteFill::Textured ? s.interfaceSampler : 0);
        glUniform1f(p.softness, c.softness);
        glUniform1f(p.outline, c.outlineWidth);
        glUniform4f(p.outlineColor, c.outlineColor.r, c.outlineColor.g, c.outlineColor.b, c.outlineColor.a);
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int(c.indexCount / 3);
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
