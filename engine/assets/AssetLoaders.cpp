// The asset types of this module: materials, sprites and images.
#include "engine/assets/Image.h"
#include "engine/assets/Material.h"
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"

#include <stb_image.h>

namespace engine {

namespace {

// A material file:
//   { "shading": "Lit" | "Unlit" | "Transparent" | "Additive", "renderQueue": 2000,
//     "color": "#RRGGBB", "mainTexture": "Textures/Track",
//     "floats": {"_RimPower": 2}, "colors": {"_RimColor": "#8040FF"},
//     "textureOffsets": {"_MainTex": [0, 0]}, "textureScales": {"_MainTex": [1, 4]} }
std::shared_ptr<Material> LoadMaterial(const AssetSource& source, Resources& resources, ContentErrors& errors) {
    // A file that fails to parse yields null and no material. ParseJson is handed the same error
    // list, so nothing is added here.
    Json root;
    if (!ParseJson(source.file, source.bytes, root, errors)) return nullptr;
    ReadContext context(source.file, errors, resources.Registry(), &resources);
    // Ties each later error to this file and to the JSON path of the value being read. Resources
    // is passed in so that codecs can look up content while reading.
    if (!root.is_object()) {
        context.Error("expected a material object, found " + content::Describe(root));
        return nullptr;
    }
    // From here on no problem ends the load. A bad key is reported and skipped while the rest is
    // applied, so one load lists several mistakes at once. The result is then non-null even though
    // errors were added, and a caller that cares must look at the error list.
    auto material = std::make_shared<Material>(source.path);
    // Reads {"name": value} maps of one value type.
    auto readMap = [&](const Json& map, auto assign) {
        // The scope of the outer key is still open here, so a wrong map is reported at its own
        // path, such as /floats.
        if (!map.is_object()) {
            context.Error("expected an object of named properties, found " + content::Describe(map));
            return;
        }
        for (const auto& [name, value] : map.items()) {
            // Nests inside the outer key's scope: a bad value for _RimPower is reported at
            // /floats/_RimPower, not just at /floats.
            ReadContext::Scope scope(context, name);
            assign(name, value);
        }
    };
    for (const auto& [key, value] : root.items()) {
        ReadContext::Scope scope(context, key);
        if (key == "shading") {
            static const std::pair<const char*, Material::Shading> Shadings[] = {
                {"Lit", Material::Shading::Lit}, {"Unlit", Material::Shading::Unlit},
                {"Transparent", Material::Shading::Transparent}, {"Additive", Material::Shading::Additive}};
            bool found = false;
            // The match is exact and case-sensitive, so "lit" is reported as unknown. The
            // is_string test must come first, because get<std::string>() throws on any other JSON
            // type.
            for (const auto& [name, shading] : Shadings)
                if (value.is_string() && value.get<std::string>() == name) {
                    material->SetShading(shading);
                    found = true;
                }
            if (!found) context.Error("expected a shading of Lit, Unlit, Transparent or Additive, found " + content::Describe(value));
        } else if (key == "renderQueue") {
            // The codec fills a local and the setter runs only on success, so a malformed value
            // leaves the material as it was. The branches below follow the same pattern.
            int queue = 0;
            if (FieldCodec<int>::Read(value, queue, context)) material->SetRenderQueue(queue);
        } else if (key == "color") {
            Color c;
            if (FieldCodec<Color>::Read(value, c, context)) material->SetColor(c);
        } else if (key == "mainTexture") {
            std::string texture;
            // The path is passed on as text. Nothing here checks that such a texture exists, so a
            // misspelled path adds no error at this point.
            if (FieldCodec<std::string>::Read(value, texture, context)) material->SetMainTexture(texture);
        } else if (key == "floats") {
            readMap(value, [&](const std::string& name, const Json& v) {
                // This start value only gives the codec something to write to. It is not stored
                // when the read fails.
                float f = 0;
                if (FieldCodec<float>::Read(v, f, context)) material->SetFloat(name, f);
            });
        } else if (key == "colors") {
            readMap(value, [&](const std::string& name, const Json& v) {
                Color c;
                if (FieldCodec<Color>::Read(v, c, context)) material->SetColor(name, c);
            });
        } else if (key == "textureOffsets") {
            readMap(value, [&](const std::string& name, const Json& v) {
                Vec2 o(0);
                if (FieldCodec<Vec2>::Read(v, o, context)) material->SetTextureOffset(name, o);
            });
        } else if (key == "textureScales") {
            readMap(value, [&](const std::string& name, const Json& v) {
                Vec2 s(1);
                if (FieldCodec<Vec2>::Read(v, s, context)) material->SetTextureScale(name, s);
            });
        } else {
            context.Error("unknown key '" + key +
                          "' (expected shading, renderQueue, color, mainTexture, floats, colors, textureOffsets, textureScales)");
        }
    }
    return material;
}

// Decodes the whole file into 8-bit RGBA. The last argument of 4 makes stb_image convert grey or
// RGB files too, so the buffer is w * h * 4 bytes whatever the source held; channels receives the
// file's own count and is not used.
std::shared_ptr<Image> LoadImage(const AssetSource& source, Resources&, ContentErrors& errors) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(source.bytes.data()), int(source.bytes.size()),
                                            &w, &h, &channels, 4);
    if (!pixels) {
        errors.Add(source.file, "", std::string("not a readable PNG image: ") + stbi_failure_reason());
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    // The size is computed in size_t, not int. A 2 x 3 image copies 2 * 3 * 4 = 24 bytes. The copy
    // has to come before the free below, since pixels belongs to stb_image.
    image->pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

// A sprite file: {"texture": "Textures/Icons", "uvRect": [x, y, w, h], "pixelSize": [w, h],
// "border": [l, b, r, t], "pivot": [x, y]}; a bare .png is a sprite of the whole image.
std::shared_ptr<Sprite> LoadSprite(const AssetSource& source, Resources& resources, ContentErrors& errors) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = source.path;
    // A bare image needs only its dimensions, so stbi_info reads the header without decoding
    // pixels. Border, pivot and uvRect keep the defaults of Sprite.
    if (source.extension == ".png") {
        int w = 0, h = 0, channels = 0;
        if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(source.bytes.data()), int(source.bytes.size()), &w, &h,
                                   &channels)) {
            errors.Add(source.file, "", "not a readable PNG image");
            return nullptr;
        }
        // The sprite names its own resource path as its texture. The same .png is therefore used
        // twice, once as a Sprite and once as the texture it shows.
        sprite->texture = source.path;
        sprite->pixelSize = Vec2(float(w), float(h));
        return sprite;
    }
    Json root;
    if (!ParseJson(source.file, source.bytes, root, errors)) return nullptr;
    ReadContext context(source.file, errors, resources.Registry(), &resources);
    if (!root.is_object()) {
        context.Error("expected a sprite object, found " + content::Describe(root));
        return nullptr;
    }
    for (const auto& [key, value] : root.items()) {
        ReadContext::Scope scope(context, key);
        // These codecs write straight into the sprite. That is fine because they leave the target
        // untouched on failure, so a bad value keeps the default, and their result can be ignored
        // because they have already reported the problem.
        if (key == "texture") FieldCodec<std::string>::Read(value, sprite->texture, context);
        else if (key == "uvRect") FieldCodec<Vec4>::Read(value, sprite->uvRect, context);
        else if (key == "pixelSize") FieldCodec<Vec2>::Read(value, sprite->pixelSize, context);
        else if (key == "border") FieldCodec<Vec4>::Read(value, sprite->border, context);
        else if (key == "pivot") FieldCodec<Vec2>::Read(value, sprite->pivot, context);
        else context.Error("unknown key '" + key + "' (expected texture, uvRect, pixelSize, border, pivot)");
    }
    // Checked after the loop, since keys may come in any order. An empty string counts as missing.
    // The sprite is still returned, so the error list is the only sign of the problem.
    if (sprite->texture.empty()) context.Error("a sprite needs \"texture\": a texture resource path");
    return sprite;
}

}  // namespace

// Makes the loaders above reachable; they are private to this source file. It has to run before
// fields of these types are read, or ReadContext::LoadAsset finds no asset type for them. The
// extension .png is listed for both Sprite and Image, so the requested type, not the file name,
// decides which loader runs.
void RegisterAssetsAssetTypes(Resources& resources) {
    resources.RegisterAssetType<Material>("Material", {".mat.json"}, LoadMaterial);
    resources.RegisterAssetType<Sprite>("Sprite", {".sprite.json", ".png"}, LoadSprite);
    resources.RegisterAssetType<Image>("Image", {".png"}, LoadImage);
}

}  // namespace engine
