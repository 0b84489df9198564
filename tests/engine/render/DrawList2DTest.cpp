#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DrawList2D, BatchesUntilTheStateChanges) {
    DrawList2D list;
    Image atlas(4, 4), icon(2, 2);
    Clip2D clip{Vec4(10, 10, 50, 50)};
    auto quad = [&](float x) { list.AddQuad(Vec2(x, 0), Vec2(x + 1, 1), Vec2(0), Vec2(1), Color::White()); };

    list.SetState(&icon, Fill2D::Texture, Clip2D{});
    quad(0);
    quad(1);  // same state: same batch
    list.SetState(&icon, Fill2D::Texture, Clip2D{});
    quad(2);  // setting the same state again does not split
    list.SetState(&atlas, Fill2D::DistanceField, Clip2D{}, 0.1f);
    quad(3);
    list.SetState(&atlas, Fill2D::DistanceField, Clip2D{}, 0.1f, 0.2f);
    quad(4);  // an outline is a different state
    list.SetState(&atlas, Fill2D::DistanceField, clip, 0.1f, 0.2f);
    quad(5);  // so is a clip
    list.SetState(&icon, Fill2D::Texture, Clip2D{});
    quad(6);  // returning to an earlier state after others starts a new batch (draw order)

    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 5u);
    uint32_t expected[] = {18, 6, 6, 6, 6};
    uint32_t first = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].indexCount, expected[i]) << i;
        EXPECT_EQ(c[i].firstIndex, first) << i;
        first += c[i].indexCount;
    }
    EXPECT_EQ(c[1].fill, Fill2D::DistanceField);
    EXPECT_EQ(c[3].clip, clip);
    // Indices point at each quad's own vertices.
    EXPECT_EQ(list.Vertices().size(), 28u);
    EXPECT_EQ(list.Indices()[c[4].firstIndex], 24u);
    EXPECT_EQ(list.Vertices()[24].position, Vec2(6, 0));
}

TEST(DrawList2D, ClearKeepsItsStorage) {
    DrawList2D list;
    for (int i = 0; i < 100; ++i) list.AddQuad(Vec2(0), Vec2(1), Vec2(0), Vec2(1), Color::White());
    const Vertex2D* storage = list.Vertices().data();
    list.Clear();
    EXPECT_TRUE(list.Commands().empty());
    for (int i = 0; i < 100; ++i) list.AddQuad(Vec2(0), Vec2(1), Vec2(0), Vec2(1), Color::White());
    EXPECT_EQ(list.Vertices().data(), storage);
    EXPECT_EQ(list.Commands().size(), 1u);
}

}  // namespace
