// The sprite batching of the OpenGL back end: quads of world text, billboards, particles and
// blob shadows gathered into runs of one state (Batch, Quad), then drawn run by run
// (FlushSprites).
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystemGlState.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// The round soft spots of blob shadows and of particles without a texture, by hardness.
constexpr float ShadowSpotHardness = 0.0f;
constexpr float ParticleSpotHardness = 0.2f;

}  // namespace

// The caller owns inUse, which is right only if it starts as the fill SetSpriteViewProj returned
// and no other code switches programs in between.
void RenderSystem::Gpu::State::UseSpriteProgram(SpriteFill fill, SpriteFill& inUse) {
    if (fill == inUse) return;
    glUseProgram(programs.Sprite(fill).id);
    inUse = fill;
}

// Sets the matrix of every sprite program; returns the one left in use.
SpriteFill RenderSystem::Gpu::State::SetSpriteViewProj(const Mat4& viewProj) {
    // The loop below binds programs behind the mesh passes' back, so their record of the program
    // in use has to be dropped.
    current = nullptr;
    for (int i = 0; i < SpriteFillCount; ++i) {
        const SpriteProgram& p = programs.Sprite(SpriteFill(i));
        // glUniform calls write to the program in use, so each one is bound before its matrix is
        // set.
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    }
    return SpriteFill(SpriteFillCount - 1);
}

// Starts a new batch for quads drawn in this state, unless the last one has it.
void RenderSystem::Gpu::State::Batch(const SpriteBatch& state) {
    // Only the last batch is compared, which keeps the drawing order that blending depends on:
    // states A, B, A make three batches, not two.
    if (!spriteBatches.empty() && spriteBatches.back().SameState(state)) return;
    // A last batch that got no quads is overwritten, as happens when CollectShadows opens one and
    // finds nothing to cast.
    if (spriteBatches.empty() || spriteBatches.back().indexCount != 0) spriteBatches.emplace_back();
    SpriteBatch& b = spriteBatches.back();
    b = state;
    // Set after the copy, which overwrites the whole batch. Its indices must be contiguous, so
    // quads only ever go to the last batch.
    b.firstIndex = uint32_t(spriteIndices.size());
    b.indexCount = 0;
}

// right and up are half extents, and uv holds the top left corner in x, y and the bottom right in
// z, w. Batch must have been called since the last flush that drew, because the indices are
// counted on the last batch.
void RenderSystem::Gpu::State::Quad(const Vec3& center, const Vec3& right, const Vec3& up, const Vec4& uv, const Color& color) {
    // Indices are absolute within the shared vertex array: the second quad has base 4 and gets 4,
    // 5, 6, 4, 6, 7.
    uint32_t base = uint32_t(spriteVertices.size());
    spriteVertices.push_back({center - right + up, {uv.x, uv.y}, color});
    spriteVertices.push_back({center + right + up, {uv.z, uv.y}, color});
    spriteVertices.push_back({center + right - up, {uv.z, uv.w}, color});
    spriteVertices.push_back({center - right - up, {uv.x, uv.w}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) spriteIndices.push_back(base + i);
    spriteBatches.back().indexCount += 6;
}

void RenderSystem::Gpu::State::FlushSprites(const Mat4& viewProj, RenderStats& stats) {
    if (spriteIndices.empty()) return;
    // One upload serves every batch, and it leaves the sprite vertex array bound for the draws
    // below.
    sprites.Upload(spriteVertices.data(), spriteVertices.size() * sizeof(SpriteVertex), spriteIndices.data(),
                   spriteIndices.size() * sizeof(uint32_t));
    SpriteFill inUse = SetSpriteViewProj(viewProj);
    glActiveTexture(GL_TEXTURE0);
    // Blended quads must not hide what is drawn behind them later, so they write no depth. These
    // states are still set on return.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // World-oriented text and billboards can be seen from behind, so both faces are drawn.
    glDisable(GL_CULL_FACE);
    for (const SpriteBatch& b : spriteBatches) {
        if (!b.indexCount) continue;
        // Alpha blending treats the alpha channel separately so that coverage accumulates: 0.5
        // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
        if (b.blend == Blend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        UseSpriteProgram(b.fill, inUse);
        const SpriteProgram& p = programs.Sprite(b.fill);
        if (b.fill != SpriteFill::Plain && b.fill != SpriteFill::Spot) glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
        glUniform1f(p.softness, -1.0f);
        // param goes to both uniforms, as a batch has one fill and so needs just one meaning of
        // it.
        glUniform1f(p.outline, b.param);
        glUniform1f(p.hardness, b.param);
        glUniform4f(p.outlineColor, b.outlineColor.r, b.outlineColor.g, b.outlineColor.b, b.outlineColor.a);
        // The last argument is a byte offset into the index buffer: firstIndex 12 becomes 48.
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int(b.indexCount / 3);
    }
    spriteVertices.clear();
    spriteIndices.clear();
    spriteBatches.clear();
}

// Only queues the blobs, flat quads lying on the shadow plane; FlushSprites draws them.
void RenderSystem::Gpu::State::CollectShadows(RenderSystem& rs, const Frustum& frustum, LayerMask mask) {
    const RenderSettings& s = rs.m_Settings;
    // Lifted slightly off the plane so the blobs don't flicker against ground at the same height.
    float y = s.shadowPlaneHeight + 0.01f;
    Batch({SpriteFill::Spot, nullptr, Blend::Alpha, ShadowSpotHardness});
    auto blob = [&](const Vec3& at, float radius) {
        Vec3 center(at.x, y, at.z);
        if (!frustum.Intersects(Bounds(center, Vec3(radius * 2.0f, 0.02f, radius * 2.0f)))) return;
        Quad(center, Vec3(radius, 0, 0), Vec3(0, 0, radius), {0, 0, 1, 1}, s.shadowColor);
    };
    for (const MeshRenderer* r : rs.m_Meshes.Items()) {
        if (!r->castShadows || !(Layers::Mask(r->GetGameObject().Layer()) & mask)) continue;
        Bounds b = r->WorldBounds();
        if (b.Min().y < s.shadowPlaneHeight - 0.05f) continue;  // below or through the ground
        float height = b.Min().y - s.shadowPlaneHeight;
        if (height > s.shadowMaxHeight) continue;  // parked out of sight far above, or flying too high to cast
        // A positive shadowRadius overrides the size derived from the larger horizontal extent.
        float radius = r->shadowRadius > 0.0f ? r->shadowRadius : std::max(b.extents.x, b.extents.z) * 1.3f;
        // The blob widens by 15% of its radius per unit of height: radius 1 at height 2 gives 1.3.
        blob(b.center, radius * (1.0f + height * 0.15f));
    }
    for (const TubeRenderer* t : rs.m_Tubes.Items()) {
        if (!t->castShadows || !(Layers::Mask(t->GetGameObject().Layer()) & mask)) continue;
        int bones = t->BoneCount();
        float width = t->GetTransform().LossyScale().x;
        // Each bone low enough casts its own blob, sized by its place along the tube: five bones
        // sample 0, 0.25, 0.5, 0.75 and 1. A single bone uses 0, which avoids dividing by zero.
        for (int i = 0; i < bones; ++i)
            if (t->BonePosition(i).y - s.shadowPlaneHeight <= s.shadowMaxHeight)
                blob(t->BonePosition(i), t->RadiusAt(bones > 1 ? float(i) / float(bones - 1) : 0.0f) * width * 3.0f + 0.08f);
    }
}

void RenderSystem::Gpu::State::QueueText(RenderSystem& rs, WorldText& t, const CameraView& view) {
    const auto& quads = t.Layout(rs.m_DefaultFont.get());
    Font* font = t.LayoutFont();
    if (!font || quads.empty()) return;
    // Text colour travels with the vertices, so neighbouring texts of different colours can share
    // a batch; a different outline colour splits it, even at zero width.
    Batch({t.outlineWidth > 0.0f ? SpriteFill::Outlined : SpriteFill::DistanceField, &font->Atlas(), Blend::Alpha,
           t.outlineWidth, t.outlineColor});
    const Transform& tr = t.GetTransform();
    Vec3 right = t.billboard ? view.right : tr.Right(), up = t.billboard ? view.up : tr.Up();
    Vec3 scale = tr.LossyScale();
    right *= t.Size() * scale.x;
    up *= t.Size() * scale.y;
    Vec3 origin = tr.Position();
    for (const GlyphQuad& q : quads) {
        Vec2 c = (q.min + q.max) * 0.5f, h = (q.max - q.min) * 0.5f;
        // Layout y grows downwards, hence the minus: a glyph from (0, 0) to (1, 2) is centred half
        // a right and one up below the origin.
        Vec3 center = origin + right * c.x - up * c.y;
        Quad(center, right * h.x, up * h.y, q.uv, t.color);
    }
}

void RenderSystem::Gpu::State::QueueBillboard(RenderSystem& rs, Billboard& b, const CameraView& view) {
    const Image* texture = rs.FindTexture(b.texture);
    // A texture that isn't found leaves a plain quad in the billboard's colour.
    Batch({texture ? SpriteFill::Textured : SpriteFill::Plain, texture, b.additive ? Blend::Additive : Blend::Alpha});
    const Transform& tr = b.GetTransform();
    Vec3 scale = tr.LossyScale();
    Vec3 right = b.faceCamera ? view.right : tr.Right(), up = b.faceCamera ? view.up : tr.Up();
    // Halved because Quad takes half extents: size 2 at scale 3 passes 3.
    Quad(tr.Position(), right * b.size.x * 0.5f * scale.x, up * b.size.y * 0.5f * scale.y, b.uvRect, b.color);
}

void RenderSystem::Gpu::State::QueueParticles(RenderSystem& rs, ParticleSystem& p, const CameraView& view) {
    Blend blend = p.additive ? Blend::Additive : Blend::Alpha;
    const Image* texture = p.texture.empty() ? nullptr : rs.FindTexture(p.texture);
    // No texture name means a round spot, while a name that isn't found falls back to a plain
    // quad.
    if (p.texture.empty()) Batch({SpriteFill::Spot, nullptr, blend, ParticleSpotHardness});
    else Batch({texture ? SpriteFill::Textured : SpriteFill::Plain, texture, blend});
    for (const Particle& q : p.Particles()) {
        float t = q.age / q.lifetime;
        // Size runs from full at birth to sizeOverLifeEnd at the end of life, then is halved for
        // Quad: size 2 with an end factor of 0 gives 0.5 at half life.
        float size = q.size * math::Lerp(1.0f, p.sizeOverLifeEnd, t) * 0.5f;
        Quad(q.position, view.right * size, view.up * size, {0, 0, 1, 1}, Color::Lerp(p.startColor, p.endColor, t));
    }
    rs.m_Stats.particles += p.ParticleCount();
}

}  // namespace engine
