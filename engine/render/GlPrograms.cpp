/*
 * Builds and caches the shader programs for meshes, world sprites and 2D triangles. Each shader is
 * one source text whose #if blocks are switched by #define lines, so a variant is the same body
 * under another set of defines. Init links the sprite fills and the plain mesh program at start;
 * Mesh links the other mesh variants when they are first asked for and remembers those that
 * failed. Init, Mesh and the destructor make GL calls, so the context must be current for them.
 */
#include "engine/render/GlPrograms.h"

#include "engine/core/Log.h"

#include "engine/render/GlApi.h"

namespace engine {
namespace {

// Each MeshFeature is a #define of the same name in capitals (TEXTURED, PIXEL_LIT, ...).
// The sources have no #version line: the target's prelude (GlApi.h) comes first.
const char* const MeshVertexShader = R"(#if defined(PIXEL_LIT) && (defined(GLOSS) || defined(RIM))
#define VIEW_DEPENDENT
#endif
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
// Per instance: every object drawn with one mesh and one look is one instance of a draw.
layout(location = 3) in mat4 a_Model;         // locations 3 to 6
layout(location = 7) in mat3 a_NormalMatrix;  // locations 7 to 9
layout(location = 10) in vec4 a_Color;
uniform mat4 u_ViewProj;
flat out vec4 v_Color;
#ifdef TEXTURED
uniform vec4 u_MainTexST;
out vec2 v_Uv;
#endif
#if defined(VIEW_DEPENDENT) || defined(PIXEL_FOG)
out vec3 v_World;
#endif
#ifdef PIXEL_LIT
out vec3 v_Normal;
#endif
#if defined(VERTEX_LIT) || defined(VERTEX_FOG)
uniform vec3 u_CameraPos;
#endif
#ifdef VERTEX_LIT
// The lighting of the per-pixel program, worked out per vertex: colour = albedo * v_Diffuse + v_Add.
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec4 u_RimColor;
uniform float u_RimPower;
uniform float u_Gloss;
out vec3 v_Diffuse;
#if defined(GLOSS) || defined(RIM)
out vec3 v_Add;
#endif
#endif
#ifdef VERTEX_FOG
// Fog by view depth, which is affine in the position and so exact when interpolated.
uniform vec3 u_CameraForward;
uniform vec2 u_Fog;  // start, end
out float v_Fog;
#endif
#ifdef FAST_POW
// pow(x, n) near x = 1 as a spherical Gaussian: one exp2 instead of a log2 and an exp2.
float Highlight(float x, float n) { return exp2((n + 1.0) * 1.442695 * (x - 1.0)); }
#else
float Highlight(float x, float n) { return pow(x, n); }
#endif
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_Color = a_Color;
#if defined(VIEW_DEPENDENT) || defined(PIXEL_FOG)
    v_World = world.xyz;
#endif
#ifdef PIXEL_LIT
    v_Normal = a_NormalMatrix * a_Normal;
#endif
#ifdef TEXTURED
    v_Uv = a_Uv * u_MainTexST.xy + u_MainTexST.zw;
#endif
    gl_Position = u_ViewProj * world;
#ifdef VERTEX_LIT
    vec3 n = normalize(a_NormalMatrix * a_Normal);
    float diffuse = max((dot(n, u_ToLight) + 0.3) / 1.3, 0.0);
    v_Diffuse = u_Ambient + u_LightColor * diffuse;
#if defined(GLOSS) || defined(RIM)
    vec3 v = normalize(u_CameraPos - world.xyz);
    v_Add = vec3(0.0);
#endif
#ifdef GLOSS
    vec3 h = normalize(u_ToLight + v);
    v_Add += u_LightColor * Highlight(max(dot(n, h), 0.0), mix(8.0, 160.0, u_Gloss)) * u_Gloss * 1.5;
#endif
#ifdef RIM
    v_Add += u_RimColor.rgb * u_RimColor.a * pow(1.0 - max(dot(n, v), 0.0), max(u_RimPower, 0.01));
#endif
#endif
#ifdef VERTEX_FOG
    float depth = dot(world.xyz - u_CameraPos, u_CameraForward);
    v_Fog = (u_Fog.y - depth) / max(u_Fog.y - u_Fog.x, 1e-3);
#endif
}
)";

// The inputs must match the vertex shader's outputs under the same defines. Wrapped diffuse maps a
// dot product of -0.3..1 to 0..1, so a surface edge-on to the light still gets 0.3 / 1.3, about
// 0.23. Gloss sets both the width and strength of the highlight: 0.5 gives exponent 84 and factor
// 0.75. With fog from 10 to 50, a pixel at distance 20 keeps (50 - 20) / 40 = 0.75 of its own
// colour. Premultiplying comes after the fog, so the fog colour is scaled by alpha too.
const char* const MeshFragmentShader = R"(#if defined(PIXEL_LIT) && (defined(GLOSS) || defined(RIM))
#define VIEW_DEPENDENT
#endif
flat in vec4 v_Color;
out vec4 o_Color;
#ifdef TEXTURED
in vec2 v_Uv;
uniform sampler2D u_MainTex;
#endif
#if defined(VIEW_DEPENDENT) || defined(PIXEL_FOG)
in vec3 v_World;
uniform vec3 u_CameraPos;
#endif
#ifdef PIXEL_LIT
in vec3 v_Normal;
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec4 u_RimColor;
uniform float u_RimPower;
uniform float u_Gloss;
#endif
#ifdef VERTEX_LIT
in vec3 v_Diffuse;
#if defined(GLOSS) || defined(RIM)
in vec3 v_Add;
#endif
#endif
#if defined(PIXEL_FOG) || defined(VERTEX_FOG)
uniform vec2 u_Fog;  // start, end
uniform vec3 u_FogColor;
#endif
#ifdef VERTEX_FOG
in float v_Fog;
#endif
#ifdef FAST_POW
// pow(x, n) near x = 1 as a spherical Gaussian: one exp2 instead of a log2 and an exp2.
float Highlight(float x, float n) { return exp2((n + 1.0) * 1.442695 * (x - 1.0)); }
#else
float Highlight(float x, float n) { return pow(x, n); }
#endif
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(u_MainTex, v_Uv) * v_Color;
#else
    vec4 albedo = v_Color;
#endif
    vec3 c = albedo.rgb;
#ifdef VERTEX_LIT
    c = albedo.rgb * v_Diffuse;
#if defined(GLOSS) || defined(RIM)
    c += v_Add;
#endif
#endif
#ifdef PIXEL_LIT
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
#ifdef VIEW_DEPENDENT
    vec3 v = normalize(u_CameraPos - v_World);
#endif
    float ndl = dot(n, u_ToLight);
    // Wrapped diffuse keeps the shadowed side readable.
    float diffuse = max((ndl + 0.3) / 1.3, 0.0);
    c = albedo.rgb * (u_Ambient + u_LightColor * diffuse);
#ifdef GLOSS
    vec3 h = normalize(u_ToLight + v);
    float spec = Highlight(max(dot(n, h), 0.0), mix(8.0, 160.0, u_Gloss)) * u_Gloss * 1.5;
    c += u_LightColor * spec;
#endif
#ifdef RIM
    float rim = pow(1.0 - max(dot(n, v), 0.0), max(u_RimPower, 0.01));
    c += u_RimColor.rgb * u_RimColor.a * rim;
#endif
#endif
#ifdef PIXEL_FOG
    float d = length(u_CameraPos - v_World);
    float f = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0);
    c = mix(u_FogColor, c, f);
#endif
#ifdef VERTEX_FOG
    c = mix(u_FogColor, c, clamp(v_Fog, 0.0, 1.0));
#endif
#ifdef PREMULTIPLY
    o_Color = vec4(c * albedo.a, albedo.a);
#else
    o_Color = vec4(c, albedo.a);
#endif
}
)";

// Sprites in the world and 2D triangles on screen: a position, uv and colour per vertex.
const char* const SpriteVertexShader = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
#ifndef PLAIN
out vec2 v_Uv;
#endif
out vec4 v_Color;
void main() {
#ifndef PLAIN
    v_Uv = a_Uv;
#endif
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

const char* const SpriteFragmentShader = R"(in vec4 v_Color;
out vec4 o_Color;
#ifndef PLAIN
in vec2 v_Uv;
uniform sampler2D u_Texture;
#endif
#if defined(DISTANCE_FIELD) || defined(OUTLINED)
uniform float u_Softness;  // <= 0: from the screen-space derivative
#endif
#ifdef OUTLINED
uniform float u_Outline;
uniform vec4 u_OutlineColor;
#endif
#ifdef SPOT
uniform float u_Hardness;  // 0: soft from the middle; towards 1: a harder edge
#endif
void main() {
#if defined(PLAIN)
    o_Color = v_Color;
#elif defined(TEXTURED)
    o_Color = texture(u_Texture, v_Uv) * v_Color;
#elif defined(SPOT)
    // Alpha falls smoothly from 1 (within the hard part) to 0 at the edge of the circle.
    float r = length(v_Uv * 2.0 - 1.0);
    float a = clamp((1.0 - r) / max(1.0 - u_Hardness, 1e-3), 0.0, 1.0);
    o_Color = vec4(v_Color.rgb, v_Color.a * a * a * (3.0 - 2.0 * a));
#else
    float d = texture(u_Texture, v_Uv).a;
    float s = u_Softness > 0.0 ? u_Softness : max(fwidth(d) * 0.75, 1e-4);
    float fill = smoothstep(0.5 - s, 0.5 + s, d);
#ifdef OUTLINED
    float edge = 0.5 - u_Outline;
    float outer = smoothstep(edge - s, edge + s, d);
    vec3 rgb = mix(u_OutlineColor.rgb, v_Color.rgb, fill);
    float a = mix(u_OutlineColor.a * outer, v_Color.a, fill);
    o_Color = vec4(rgb, a);
#else
    o_Color = vec4(v_Color.rgb, v_Color.a * fill);
#endif
#endif
}
)";

// The source as this target compiles it: the prelude, these defines, then the body.
std::string WithDefines(const char* source, const std::string& defines) {
    // The order matters: GLSL wants #version before anything else but comments and white space,
    // and the defines must precede the #if lines that test them.
    return std::string(GlslPrelude) + defines + source;
}

// Whether a shader compiled or a program linked; if not, its log is the error.
bool Succeeded(GLuint object, bool program, std::string* error) {
    // The status calls differ for shaders and programs, so the flag must tell which kind of object
    // is passed.
    GLint ok = 0;
    if (program) glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    // Starts as an empty string, so the message stays valid when the driver writes no log. A
    // longer log is cut to fit the buffer, terminator included.
    char log[2048] = "";
    if (program) glGetProgramInfoLog(object, sizeof log, nullptr, log);
    else glGetShaderInfoLog(object, sizeof log, nullptr, log);
    if (error) *error = std::string(program ? "shader link failed: " : "shader compile failed: ") + log;
    return false;
}

// Returns a shader the caller must delete, or 0 with the reason in error. The failed shader object
// is deleted here, after its log has been read.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    if (Succeeded(shader, false, error)) return shader;
    glDeleteShader(shader);
    return 0;
}

// Returns a program the caller owns, or 0 with nothing left behind. Both stages must come from the
// same defines, or their in and out variables would not match at link time.
GLuint Link(const std::string& vs, const std::string& fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // The vertex shader has already compiled and would leak on this path.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it when the program goes. From here the
    // program is the one object left to release, on failure as well as on success.
    glDeleteShader(v);
    glDeleteShader(f);
    if (Succeeded(p, true, error)) return p;
    glDeleteProgram(p);
    return 0;
}

// Turns each set bit into one line, in table order: MeshTextured | MeshPixelLit gives "#define
// TEXTURED" and "#define PIXEL_LIT". A new feature needs an entry here, or its bit selects a
// separate program with the same source.
std::string MeshDefines(uint32_t features) {
    static const std::pair<uint32_t, const char*> Names[] = {
        {MeshTextured, "TEXTURED"}, {MeshPixelLit, "PIXEL_LIT"}, {MeshVertexLit, "VERTEX_LIT"},
        {MeshGloss, "GLOSS"},       {MeshRim, "RIM"},            {MeshPixelFog, "PIXEL_FOG"},
        {MeshVertexFog, "VERTEX_FOG"}, {MeshPremultiply, "PREMULTIPLY"}, {MeshFastPow, "FAST_POW"},
    };
    std::string defines;
    for (auto [bit, name] : Names)
        if (features & bit) defines += std::string("#define ") + name + "\n";
    return defines;
}

// A key with contradictory or meaningless switches made consistent: one lighting, one fog,
// highlight and rim only when lit, the highlight's approximation only with a highlight.
uint32_t NormalizeMeshFeatures(uint32_t f) {
    // Per-pixel lighting wins when both kinds are asked for.
    if (f & MeshPixelLit) f &= ~MeshVertexLit;
    // This must come before the MeshFastPow test. An unlit key with MeshGloss and MeshFastPow
    // loses the gloss here and then, on the next line, the approximation as well.
    if (!(f & (MeshPixelLit | MeshVertexLit))) f &= ~(MeshGloss | MeshRim);
    if (!(f & MeshGloss)) f &= ~MeshFastPow;
    if (f & MeshPixelFog) f &= ~MeshVertexFog;
    // Drops bits from MeshVariantCount - 1 upwards that the mask does not hold, so the result is
    // always below MeshVariantCount and can index the tables.
    return f & (MeshVariantCount - 1);
}

}  // namespace

// An id of 0 marks a variant that was never linked or failed to link.
GlPrograms::~GlPrograms() {
    for (const MeshProgram& p : m_Meshes)
        if (p.id) glDeleteProgram(p.id);
    for (const SpriteProgram& p : m_Sprites)
        if (p.id) glDeleteProgram(p.id);
}

// Returns false at the first program that fails, with the reason in error if given. Programs
// linked before that stay in m_Sprites and are deleted by the destructor.
bool GlPrograms::Init(std::string* error) {
    // Indexed by the sprite fill number, so the order here must match the order of the fills.
    static const char* const FillDefines[SpriteFillCount] = {"#define PLAIN\n", "#define TEXTURED\n", "#define DISTANCE_FIELD\n",
                                                             "#define OUTLINED\n", "#define SPOT\n"};
    for (int i = 0; i < SpriteFillCount; ++i) {
        SpriteProgram& s = m_Sprites[size_t(i)];
        s.id = Link(WithDefines(SpriteVertexShader, FillDefines[i]), WithDefines(SpriteFragmentShader, FillDefines[i]), error);
        if (!s.id) return false;
        // A uniform the variant does not use has location -1, and glUniform calls ignore that
        // value. The plain fill, which has no texture, therefore needs no special case here.
        s.viewProj = glGetUniformLocation(s.id, "u_ViewProj");
        s.texture = glGetUniformLocation(s.id, "u_Texture");
        s.softness = glGetUniformLocation(s.id, "u_Softness");
        s.outline = glGetUniformLocation(s.id, "u_Outline");
        s.outlineColor = glGetUniformLocation(s.id, "u_OutlineColor");
        s.hardness = glGetUniformLocation(s.id, "u_Hardness");
        // glUniform1i writes to the program in use, so it must be bound first. The sampler value
        // stays with the program, so unit 0 is set once and not per draw.
        glUseProgram(s.id);
        glUniform1i(s.texture, 0);
    }
    glUseProgram(0);
    // The plain mesh program: a shader error shows at start rather than on the first draw.
    if (!Mesh(0)) {
        // Mesh has already logged the compiler's own message; the caller gets this short one.
        if (error) *error = "the mesh program does not compile";
        return false;
    }
    return true;
}

// Returns the program for a feature set, linked on first use, or nullptr if it cannot be built.
// The pointer refers to an entry of m_Meshes, which keeps ownership. The first build leaves the
// program bound while a cached one is returned without binding, so a caller must bind it itself.
MeshProgram* GlPrograms::Mesh(uint32_t features) {
    // Keys that mean the same share one program: MeshRim without lighting becomes 0, the plain
    // program.
    features = NormalizeMeshFeatures(features);
    MeshProgram& p = m_Meshes[features];
    if (p.id) return &p;
    // A variant that failed is not compiled again, so a broken shader costs one attempt and one
    // log line and not one per draw.
    if (m_Failed[features]) return nullptr;
    std::string defines = MeshDefines(features), error;
    p.id = Link(WithDefines(MeshVertexShader, defines), WithDefines(MeshFragmentShader, defines), &error);
    if (!p.id) {
        m_Failed[features] = true;
        Log::Error("render: mesh program {}: {}", features, error);
        return nullptr;
    }
    // Looked up once, since locations stay fixed after linking. Those the variant lacks are -1.
    MeshUniforms& u = p.u;
    u.viewProj = glGetUniformLocation(p.id, "u_ViewProj");
    u.mainTexST = glGetUniformLocation(p.id, "u_MainTexST");
    u.toLight = glGetUniformLocation(p.id, "u_ToLight");
    u.lightColor = glGetUniformLocation(p.id, "u_LightColor");
    u.ambient = glGetUniformLocation(p.id, "u_Ambient");
    u.rimColor = glGetUniformLocation(p.id, "u_RimColor");
    u.rimPower = glGetUniformLocation(p.id, "u_RimPower");
    u.gloss = glGetUniformLocation(p.id, "u_Gloss");
    u.cameraPos = glGetUniformLocation(p.id, "u_CameraPos");
    u.cameraForward = glGetUniformLocation(p.id, "u_CameraForward");
    u.fog = glGetUniformLocation(p.id, "u_Fog");
    u.fogColor = glGetUniformLocation(p.id, "u_FogColor");
    u.mainTex = glGetUniformLocation(p.id, "u_MainTex");
    glUseProgram(p.id);
    if (u.mainTex >= 0) glUniform1i(u.mainTex, 0);
    return &p;
}

}  // namespace engine
