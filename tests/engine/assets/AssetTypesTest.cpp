/*
 * Loads assets through Resources from files written to a temporary content folder and checks the
 * results and the errors. The tests cover an asset type added by a module, PNG images and sprites,
 * and materials. Files are written under resources/ with their extension, but loaded by the path
 * below that folder without it. The last test needs no files and checks when an Image runs its
 * deferred painting.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/Image.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace engine;

namespace {

// The registry is declared before resources, which is constructed from it; members are destroyed
// in reverse order, so the registry outlives its user.
struct AssetTypesFixture : ::testing::Test {
    assets_test::TempContent content;
    ComponentRegistry registry;
    Resources resources{registry};

    void SetUp() override { resources.SetContentRoot(content.Root()); }

    // Writes an RGBA image that is transparent black except for its first pixel. A 3 by 2 image
    // takes 24 bytes, with 12 to a row.
    void WritePng(const std::string& relative, int w, int h) {
        std::vector<uint8_t> pixels(size_t(w * h * 4), 0);
        pixels[0] = 255;  // the top-left pixel is opaque red
        pixels[3] = 255;
        std::string bytes;
        // The encoder takes a plain function pointer, so the lambda cannot capture; the output
        // string reaches it through the context argument.
        stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size_t(size)); },
                               &bytes, w, h, 4, pixels.data(), w * 4);
        content.Write(relative, bytes);
    }
};

// An asset type from another module: registered on Resources, usable as a field at once.
struct TextAsset {
    std::string text;
};
struct Reader : Component {
    std::shared_ptr<TextAsset> Script;
};

}  // namespace

TEST_F(AssetTypesFixture, ModulesAddAssetTypesThatFieldsCanName) {
    // The loader returns an object even for an empty file. The error it adds is what makes the
    // load fail, as the BadReader case below shows.
    resources.RegisterAssetType<TextAsset>("Text", {".txt"}, [](const AssetSource& source, Resources&, ContentErrors& errors) {
        if (source.bytes.empty()) errors.Add(source.file, "", "empty text");
        return std::make_shared<TextAsset>(TextAsset{source.bytes});
    });
    registry.Register<Reader>("Reader").Field("Script", &Reader::Script);
    content.Write("resources/Texts/Hello.txt", "hello");
    content.Write("resources/Texts/Empty.txt", "");
    content.Write("resources/Reader.json", R"({"components": [{"type": "Reader", "Script": "Texts/Hello"}]})");
    content.Write("resources/BadReader.json", R"({"components": [{"type": "Reader", "Script": "Texts/Empty"}]})");

    World world;
    GameObject* object = resources.Instantiate("Reader", nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->GetComponent<Reader>()->Script);
    EXPECT_EQ(object->GetComponent<Reader>()->Script->text, "hello");
    // Comparing shared pointers compares addresses, so this checks that the field and a direct
    // load share one object.
    EXPECT_EQ(resources.Load<TextAsset>("Texts/Hello"), object->GetComponent<Reader>()->Script);

    ContentErrors errors;
    EXPECT_EQ(resources.Instantiate("BadReader", InstantiateOptions{}, errors), nullptr);
    // A failed load leaves two errors: one for the field that asked for the asset, one for the
    // file that caused it.
    EXPECT_TRUE(errors.Contains("BadReader.json: /components/0/Script: cannot load Text 'Texts/Empty'"));
    EXPECT_TRUE(errors.Contains("Empty.txt: empty text"));
}

TEST_F(AssetTypesFixture, PngFilesLoadAsImagesAndWholeImageSprites) {
    WritePng("resources/Icons/Dot.png", 3, 2);
    ImagePtr image = resources.Load<Image>("Icons/Dot");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The red pixel was the first one written, so (0, 0) is the top-left corner.
    EXPECT_EQ(image->GetPixel(0, 0), Color(1, 0, 0, 1));
    // No sprite file exists for Dot, so the PNG itself must yield a sprite with the full image
    // size.
    SpritePtr sprite = resources.Load<Sprite>("Icons/Dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, "Icons/Dot");
    EXPECT_EQ(sprite->pixelSize, Vec2(3, 2));

    content.Write("resources/Icons/Panel.sprite.json",
                  R"({"texture": "Icons/Dot", "uvRect": [0, 0, 0.5, 1], "border": [1, 1, 1, 1], "pixelSize": [8, 8]})");
    // A sprite file can take part of another texture: a uvRect of [0, 0, 0.5, 1] covers half of
    // its width.
    SpritePtr panel = resources.Load<Sprite>("Icons/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->uvRect, Vec4(0, 0, 0.5f, 1));
    EXPECT_EQ(panel->border, Vec4(1));

    content.Write("resources/Icons/Broken.png", "not a png");
    ContentErrors errors;
    EXPECT_FALSE(resources.Load<Image>("Icons/Broken", errors));
    EXPECT_TRUE(errors.Contains("Broken.png: not a readable PNG image"));
}

TEST_F(AssetTypesFixture, MaterialFilesSetEveryProperty) {
    content.Write("resources/Mats/Glow.mat.json", R"({
      "shading": "Additive", "renderQueue": 3000, "color": [0.5, 0.5, 0.5], "mainTexture": "Textures/Dot",
      "floats": {"_RimPower": 2.5}, "colors": {"_RimColor": "#8040FF"},
      "textureOffsets": {"_MainTex": [0.5, 0]}, "textureScales": {"_MainTex": [1, 4]}})");
    MaterialPtr m = resources.Load<Material>("Mats/Glow");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name(), "Mats/Glow");
    EXPECT_EQ(m->GetShading(), Material::Shading::Additive);
    EXPECT_EQ(m->RenderQueue(), 3000);
    EXPECT_EQ(m->MainTexture(), "Textures/Dot");
    EXPECT_FLOAT_EQ(m->GetFloat("_RimPower"), 2.5f);
    EXPECT_EQ(m->GetColor("_RimColor"), Color::FromHex(0x8040FF));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vec2(1, 4));
    // The clone is changed and the original is loaded again by name; it must still be grey. The
    // file gives three colour numbers, and alpha reads back as 1.
    MaterialPtr own = m->Clone();
    own->SetColor(Color::Black());
    EXPECT_EQ(resources.Load<Material>("Mats/Glow")->GetColor(), Color(0.5f, 0.5f, 0.5f, 1)) << "a clone is separate";
}

TEST_F(AssetTypesFixture, MaterialNumbersBeyondTheirRangeFailWithFileAndPlace) {
    struct Case { const char* text; const char* error; };
    // 1e999 exceeds a double, so the JSON parser rejects it at a line and column. 1e300 and -1e39
    // fit a double but not a float, whose limit is about 3.4e38, so they are refused later, at the
    // property's path.
    const Case cases[] = {
        {"{\"floats\": {\"_RimPower\": 1e999}}", "Glow.mat.json: line 1, column 26: bad JSON: number overflow parsing '1e999'"},
        {"{\"floats\": {\"_RimPower\": 1e300}}", "Glow.mat.json: /floats/_RimPower: wrong type: expected a number within a float's range"},
        {"{\"color\": [1, -1e39, 1]}", "Glow.mat.json: /color: wrong type: expected a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one asset name, so each gets its own folder and the root is switched
        // before loading.
        assets_test::TempContent dir;
        dir.Write("resources/Mats/Glow.mat.json", c.text);
        resources.SetContentRoot(dir.Root());
        ContentErrors errors;
        EXPECT_FALSE(resources.Load<Material>("Mats/Glow", errors));
        EXPECT_TRUE(errors.Contains(c.error)) << (errors.All().empty() ? "no error" : errors.All()[0].ToString());
    }
}

TEST(CpuImage, DeferredPaintingRunsOnceInOrderOnTheFirstRead) {
    // The fill is blue, with red 0, so the red channel tells the untouched fill from the white
    // painted later.
    Image image(4, 2, Color(0, 0, 1, 1));
    std::vector<int> order;
    image.Defer([&](Image& self) {
        order.push_back(1);
        self.SetPixel(0, 0, Color::White());  // painting may read and write freely
    });
    // Copies the pixel that the first step painted. In the reverse order it would copy blue, and
    // the red of 1 expected at (1, 0) below would be 0.
    image.Defer([&](Image& self) {
        order.push_back(2);
        self.SetPixel(1, 0, self.GetPixel(0, 0));
    });
    EXPECT_TRUE(order.empty()) << "nothing runs before a read";
    EXPECT_EQ(0, image.pixels[0]) << "direct access sees the fill until Realise";
    EXPECT_FLOAT_EQ(1.0f, image.GetPixel(1, 0).r);
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    // Everything was painted by the first read, so this call must not run the steps again.
    image.Realise();
    image.SetPixel(3, 1, Color::Clear());
    EXPECT_EQ(2u, order.size()) << "painted once";
    EXPECT_FALSE(image.HasDeferred());

    // Cancelled painting must not run even when asked for explicitly, so the shared order list
    // keeps its two entries.
    Image cancelled(2, 2);
    cancelled.Defer([&](Image&) { order.push_back(3); });
    cancelled.CancelDeferred();
    cancelled.Realise();
    EXPECT_EQ(2u, order.size());
}
