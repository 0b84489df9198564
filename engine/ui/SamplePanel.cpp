/*
 * Builds two interface trees in a World: a sample upgrade screen and a sheet of the built-in
 * icons. Objects are created under their parent's Transform and then positioned through RectOf,
 * mostly with Place for a fixed size and Stretch to follow the parent. BuildSamplePanel also
 * collects pointers to the parts a caller may want to drive, such as the counters, the level bar
 * and the row buttons. Positions are hand-set in canvas units, so changing one size usually means
 * adjusting its neighbours.
 */
#include "engine/ui/SamplePanel.h"

#include "engine/ui/Icons.h"
#include "engine/ui/UiBuild.h"

#include <string>

namespace engine::ui {

namespace {

const Color Background = Color::FromHex(0x1C2541);
const Color Card = Color::FromHex(0x2A3763);
const Color Pill = Color(0.03f, 0.05f, 0.12f, 0.55f);
const Color Green = Color::FromHex(0x34C76F);
const Color Blue = Color::FromHex(0x3A7BF2);
const Color Orange = Color::FromHex(0xFF9F1C);
const Color Muted = Color::FromHex(0xA9B4D6);

// The name serves as both the sprite's lookup key and the start of the object's name. Icons lie
// over buttons and pills, so they are left out of raycasts.
Image& Icon(World& world, Transform* parent, const char* name, const Vec2& anchor, const Vec2& size, const Vec2& at,
            const Color& color = Color::White()) {
    Image& icon = CreateImage(world, std::string(name) + "Icon", parent, color, Icons::Builtin().Find(name));
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    RectOf(icon).Place(anchor, size, at);
    return icon;
}

Text& Counter(World& world, Transform* parent, const char* icon, const char* value, float x, float width,
              Text** out) {
    Image& pill = CreateImage(world, std::string(icon) + "Counter", parent, Pill);
    pill.cornerRadius = 46;
    // The top-left pivot makes x the pill's left edge. It spans 36 to 128 units below the bar's
    // top, and the corner radius of 46 is half the height, giving round ends.
    RectOf(pill).Place({0, 1}, {width, 92}, {x, -36}, {0, 1});
    // Centred 36 units in and 104 wide, the icon runs from -16 to 88, overhanging the pill's left
    // end.
    Icon(world, &pill.GetTransform(), icon, {0, 0.5f}, {104, 104}, {36, 2});
    Text& number = CreateText(world, "Value", &pill.GetTransform(), value, 52, Color::White(), HorizontalAlign::Left);
    number.outlineWidth = 2.5f;
    number.outlineColor = Color(0, 0, 0, 0.6f);
    // The insets clear the icon, which ends at 88, and the plus button, whose left edge is 46 + 34
    // = 80 units from the right.
    RectOf(number).Stretch({100, 0}, {-80, 0});
    Button& plus = CreateButton(world, "Add", &pill.GetTransform(), Green, 34);
    RectOf(plus).Place({1, 0.5f}, {68, 68}, {-46, 0});
    Icon(world, &plus.GetTransform(), "plus", {0.5f, 0.5f}, {38, 38}, {0, 0});
    *out = &number;
    return number;
}

}  // namespace

// A row count of zero still builds the whole screen, with an empty list and no row buttons.
SamplePanel BuildSamplePanel(World& world, int rows) {
    SamplePanel panel;
    // Expand: the whole portrait layout stays visible in a landscape window too.
    Canvas& canvas = CreateCanvas(world, "SampleCanvas", CanvasScaler{ScaleMode::Expand});
    panel.canvas = &canvas;
    Transform* root = &canvas.GetTransform();

    Image& background = CreateImage(world, "Background", root, Background);
    RectOf(background).Stretch();
    background.raycastTarget = false;
    Image& band = CreateImage(world, "Band", root, Color(0.3f, 0.4f, 0.9f, 0.12f));
    band.raycastTarget = false;
    RectOf(band).Place({0.5f, 1}, {1080, 540}, {0, 0}, {0.5f, 1});

    // Counter bar, with its own canvas so it draws above pop-ups.
    RectTransform& top = CreateRect(world, "Top", root);
    top.anchorMin = {0, 1};
    top.anchorMax = {1, 1};
    top.pivot = {0.5f, 1};
    // The anchors span the parent's width, so a zero width delta means full width; the height is a
    // fixed 170 because both anchors share the same y.
    top.sizeDelta = {0, 170};
    Canvas& topCanvas = top.GetGameObject().AddComponent<Canvas>();
    topCanvas.overrideSorting = true;
    topCanvas.sortingOrder = 1;
    top.GetGameObject().AddComponent<GraphicRaycaster>().SetLayerMask(Layers::Mask(Layers::UI));
    // The first pill covers x from 40 to 470 and the second from 500 to 830, a gap of 30.
    Counter(world, &top.GetTransform(), "coin", "12.50K", 40, 430, &panel.coins);
    Counter(world, &top.GetTransform(), "diamond", "340", 500, 330, &panel.diamonds);
    Button& settings = CreateButton(world, "Settings", &top.GetTransform(), Blue, 50);
    RectOf(settings).Place({1, 1}, {100, 100}, {-40, -32}, {1, 1});
    Icon(world, &settings.GetTransform(), "gear", {0.5f, 0.5f}, {64, 64}, {0, 0});
    panel.settings = &settings;

    // Title and level bar.
    Text& title = CreateText(world, "Title", root, "UPGRADES", 96);
    title.outlineWidth = 5;
    title.outlineColor = Color::FromHex(0x0B1022);
    // The default pivot is the centre, so the title spans 205 to 335 units below the top and stays
    // clear of the 170-unit bar.
    RectOf(title).Place({0.5f, 1}, {1000, 130}, {0, -270});
    // ParseRichText would split this into four runs: "Level ", "7", two spaces and "next: 8", the
    // last at size 34 in its own colour.
    Text& level = CreateText(world, "Level", root, "Level <color=#FFC12E>7</color>  <size=34><color=#A9B4D6>next: 8</color></size>",
                             48, Color::White(), HorizontalAlign::Left);
    RectOf(level).Place({0.5f, 1}, {880, 70}, {0, -385});
    Image& track = CreateImage(world, "Track", root, Color::FromHex(0x0E1526));
    // Half the track's height of 64. The fill is inset by 6 on each side, which leaves 52, so its
    // radius is 26 to keep the ends parallel.
    track.cornerRadius = 32;
    RectOf(track).Place({0.5f, 1}, {880, 64}, {0, -465});
    Image& fill = CreateImage(world, "Fill", &track.GetTransform(), Green);
    fill.cornerRadius = 26;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    // The percent label below is separate text: whoever changes this amount must change the label
    // as well.
    fill.SetFillAmount(0.65f);
    RectOf(fill).Stretch({6, 6}, {-6, -6});
    panel.levelFill = &fill;
    Text& percent = CreateText(world, "Percent", &track.GetTransform(), "65%", 40);
    percent.outlineWidth = 2.5f;
    percent.outlineColor = Color(0, 0, 0, 0.7f);
    RectOf(percent).Stretch();
    panel.levelPercent = &percent;

    // Scroll list.
    Image& frame = CreateImage(world, "Scroll View", root, Color(0, 0, 0, 0.22f));
    frame.cornerRadius = 36;
    // Hung by its top edge, the frame ends 560 + 960 = 1520 units down. On a canvas 1920 high that
    // leaves 400 at the bottom, above the buttons, which reach up to 320.
    RectOf(frame).Place({0.5f, 1}, {960, 960}, {0, -560}, {0.5f, 1});
    Image& viewportImage = CreateImage(world, "Viewport", &frame.GetTransform(), Color(1, 1, 1, 0));
    RectOf(viewportImage).Stretch({16, 16}, {-16, -16});
    viewportImage.GetGameObject().AddComponent<RectMask>();
    RectTransform& content = CreateRect(world, "Content", &viewportImage.GetTransform());
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    const float rowHeight = 160, gap = 16;
    // One gap above each row and one after the last: 8 rows need 8 * 176 + 16 = 1424. The viewport
    // is 960 - 32 = 928 high, so 5 rows fit and 6 have to scroll.
    content.sizeDelta = {0, rows * (rowHeight + gap) + gap};
    ScrollView& list = frame.GetGameObject().AddComponent<ScrollView>();
    list.content = &content;
    // The list sits on the frame but works on two other rectangles, so both pointers have to be
    // set here.
    list.viewport = &RectOf(viewportImage);
    panel.list = &list;

    // Both arrays are indexed by i % 8, so they must keep eight entries in matching order. Index 3
    // is the locked item in each, and the loop tests for that number.
    static const char* IconNames[] = {"gear", "hat", "swatch", "lock", "star", "home", "hand", "video"};
    static const char* Names[] = {"Speed", "New hat", "Colours", "Locked", "Power", "Nest", "Grip", "Bonus"};
    for (int i = 0; i < rows; ++i) {
        Image& row = CreateImage(world, "Item" + std::to_string(i), &content.GetTransform(), Card);
        row.cornerRadius = 28;
        row.raycastTarget = false;
        RectOf(row).anchorMin = {0, 1};
        RectOf(row).anchorMax = {1, 1};
        RectOf(row).pivot = {0.5f, 1};
        // The rows stretch with the content less one gap on either side: 928 - 32 = 896 wide in
        // this frame.
        RectOf(row).sizeDelta = {-2 * gap, rowHeight};
        // The first row starts at -16 and the second at -192; y points up, so further down is more
        // negative.
        RectOf(row).SetAnchoredPosition({0, -gap - i * (rowHeight + gap)});
        Image& disc = CreateImage(world, "IconBack", &row.GetTransform(), Color::FromHex(0x1C2541));
        disc.cornerRadius = 56;
        disc.raycastTarget = false;
        // The disc runs from 30 to 142 across, which leaves 28 units before the texts that start
        // at 170.
        RectOf(disc).Place({0, 0.5f}, {112, 112}, {86, 0});
        const char* icon = IconNames[i % 8];
        Icon(world, &disc.GetTransform(), icon, {0.5f, 0.5f}, {76, 76}, {0, 0}, i % 8 == 3 ? Muted : Color::White());
        Text& name = CreateText(world, "Name", &row.GetTransform(), Names[i % 8], 46, Color::White(), HorizontalAlign::Left);
        RectOf(name).Place({0, 0.5f}, {420, 60}, {170, 24}, {0, 0.5f});
        // i * 3 modulo 9 cycles through 0, 3 and 6, so the levels shown repeat as 1, 4, 7.
        std::string lv = "Lv " + std::to_string(1 + (i * 3) % 9);
        Text& sub = CreateText(world, "Lv", &row.GetTransform(), lv, 34, Muted, HorizontalAlign::Left);
        RectOf(sub).Place({0, 0.5f}, {420, 50}, {170, -30}, {0, 0.5f});
        bool locked = i % 8 == 3;
        Button& buy = CreateButton(world, "Buy", &row.GetTransform(), locked ? Color::FromHex(0x59627F) : Green, 30);
        buy.SetInteractable(!locked);
        RectOf(buy).Place({1, 0.5f}, {250, 104}, {-24, 0}, {1, 0.5f});
        Icon(world, &buy.GetTransform(), locked ? "lock" : "coin", {0, 0.5f}, {60, 60}, {46, 0});
        // Row 2 shows "3.4K": 1 + 2 before the point and 14 % 10 after it. A locked row shows a
        // level instead of a price.
        std::string price = locked ? "Lv 10" : std::to_string(1 + i) + "." + std::to_string((i * 7) % 10) + "K";
        Text& priceText = CreateText(world, "Price", &buy.GetTransform(), price, 44, Color::White(), HorizontalAlign::Center);
        priceText.outlineWidth = 2;
        priceText.outlineColor = Color(0, 0, 0, 0.45f);
        // The left inset of 76 is where the icon ends: centred at 46 with half its width, 30, to
        // the right.
        RectOf(priceText).Stretch({76, 0}, {-10, 0});
        // Locked buttons are added too, so an index into rowButtons equals the row number.
        panel.rowButtons.push_back(&buy);
    }

    // Bottom: a rewarded-video button with a radial cooldown, the big play button and a home button.
    Button& video = CreateButton(world, "Video", root, Orange, 70);
    // The bottom buttons share one row: video covers -430 to -290 around the centre line, play
    // -180 to 300 and home 320 to 460.
    RectOf(video).Place({0.5f, 0}, {140, 140}, {-360, 250});
    Icon(world, &video.GetTransform(), "video", {0.5f, 0.5f}, {84, 84}, {0, 0});
    Image& cooldown = CreateImage(world, "Cooldown", &video.GetTransform(), Color(0, 0, 0, 0.45f), Icons::Builtin().Find("circle"));
    cooldown.type = ImageType::Filled;
    cooldown.fillMethod = FillMethod::Radial360;
    cooldown.fillOrigin = FillOrigin::RadialTop;
    cooldown.SetFillAmount(0.3f);
    // The cooldown disc covers the whole button, so it is kept out of raycasts.
    cooldown.raycastTarget = false;
    RectOf(cooldown).Stretch();
    panel.video = &video;
    panel.videoCooldown = &cooldown;

    Button& play = CreateButton(world, "Play", root, Green, 60);
    RectOf(play).Place({0.5f, 0}, {480, 170}, {60, 235});
    Image& shade = CreateImage(world, "Shade", &play.GetTransform(), Color(0, 0, 0, 0.18f));
    shade.cornerRadius = 60;
    shade.raycastTarget = false;
    shade.type = ImageType::Filled;
    shade.fillMethod = FillMethod::Vertical;
    // Darkens a strip of about 37 units of the button's 170.
    shade.SetFillAmount(0.22f);
    RectOf(shade).Stretch();
    Icon(world, &play.GetTransform(), "play", {0, 0.5f}, {80, 80}, {90, 0});
    Text& playText = CreateText(world, "Label", &play.GetTransform(), "PLAY", 76);
    playText.outlineWidth = 4;
    playText.outlineColor = Color::FromHex(0x146B3A);
    RectOf(playText).Stretch({120, 0}, {-30, 0});
    panel.play = &play;

    Button& home = CreateButton(world, "Home", root, Blue, 70);
    RectOf(home).Place({0.5f, 0}, {140, 140}, {390, 250});
    Icon(world, &home.GetTransform(), "home", {0.5f, 0.5f}, {80, 80}, {0, 0});

    Text& hint = CreateText(world, "Hint", root, "Tap <color=#FFC12E>PLAY</color> to start", 40, Muted);
    // Spans 80 to 140 units from the bottom, just under the play button, whose lower edge is at
    // 150.
    RectOf(hint).Place({0.5f, 0}, {900, 60}, {0, 110});
    return panel;
}

// Shows each built-in sprite at three sizes, even indices on the dark left half and odd ones on
// the light right half, two sprites to a row.
Canvas& BuildIconSheet(World& world) {
    Canvas& canvas = CreateCanvas(world, "IconSheet");
    Transform* root = &canvas.GetTransform();
    Image& background = CreateImage(world, "Background", root, Background);
    RectOf(background).Stretch();
    Image& light = CreateImage(world, "Light", root, Color::FromHex(0xE8ECF5));
    RectOf(light).anchorMin = {0.5f, 0};
    RectOf(light).anchorMax = {1, 1};
    RectOf(light).sizeDelta = {0, 0};
    const auto& sprites = Icons::Builtin().All();
    const float sizes[3] = {48, 96, 160};
    // The extra row makes room for the last sprite of an odd count and keeps the divisor above
    // zero when there are none. Ten sprites give 6 rows of 320.
    const float rowHeight = 1920.0f / float(sprites.size() / 2 + 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The right half starts at 540 on a 1080-wide canvas, so both sides begin 20 units in.
        float x = i % 2 ? 560.0f : 20.0f;
        float y = 1920.0f - rowHeight * (float(i / 2) + 0.5f);
        // Shrinks the icons when rows get tight and never enlarges them: a row of 85 halves the
        // sizes to 24, 48 and 80, so the largest still fits.
        float scale = std::min(1.0f, rowHeight / 170.0f);
        for (int k = 0; k < 3; ++k) {
            Image& icon = CreateImage(world, sprites[i]->name, root, i % 2 ? Color::FromHex(0x2A3763) : Color::White(), sprites[i]);
            icon.preserveAspect = true;
            if (sprites[i]->border != Vec4(0)) icon.type = ImageType::Sliced;
            float size = sizes[k] * scale;
            // Place centres the icon on x, so half the size is added before and half after, plus a
            // gap of 24. At full scale the first icon goes from 20 to 68 and the next starts at
            // 92.
            x += size * 0.5f;
            RectOf(icon).Place({0, 0}, {size, size}, {x, y});
            x += size * 0.5f + 24;
        }
    }
    return canvas;
}

}  // namespace engine::ui
