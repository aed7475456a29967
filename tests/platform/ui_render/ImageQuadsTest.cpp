// The geometry images are drawn with, without drawing: quads, texture corners and covered areas.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/render/detail/ImageQuads.h"
#include "support/World.h"

using namespace qx::platform;
using detail::UiQuad;

namespace {

// Area of a quad (corners in order; a triangle repeats its last one).
float Area(const UiQuad& q) {
    float twice = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

float TotalArea(const std::vector<UiQuad>& quads) {
    float sum = 0;
    for (const UiQuad& q : quads) sum += Area(q);
    return sum;
}

class ImageQuads : public ::testing::Test {
protected:
    Image& MakeImage() { return world_.Create("Image")->AddComponent<Image>(); }
    // A 40 × 20 picture with a 4 pixel border left and right, 2 at the bottom and top.
    static std::shared_ptr<Sprite> Bordered(float pixelsPerUnit = 100) {
        auto sprite = Sprite::Create(Texture2D::Create(40, 20));
        sprite->border = {4, 2, 4, 2};
        sprite->pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }

    qx::test::World world_;
    std::vector<UiQuad> quads_;
};

TEST_F(ImageQuads, APlainImageIsOneQuadOfWhiteOverItsRectangle) {
    Image& image = MakeImage();
    EXPECT_EQ(detail::BuildImageQuads(image, Rect(-10, -5, 20, 10), quads_), nullptr);
    ASSERT_EQ(quads_.size(), 1u);
    EXPECT_EQ(quads_[0].corners[0], Vector2(-10, -5));
    EXPECT_EQ(quads_[0].corners[2], Vector2(10, 5));
    EXPECT_EQ(quads_[0].uv[2], Vector2(1, 1));
}

TEST_F(ImageQuads, ASpriteFromAnAtlasSamplesItsOwnRectangleOnly) {
    auto texture = Texture2D::Create(64, 32);
    auto sprite = Sprite::Create(texture);
    sprite->rect = {16, 8, 16, 8};
    Image& image = MakeImage();
    image.SetSprite(sprite);
    EXPECT_EQ(detail::BuildImageQuads(image, Rect(0, 0, 100, 50), quads_), texture.get());
    ASSERT_EQ(quads_.size(), 1u);
    EXPECT_EQ(quads_[0].uv[0], Vector2(0.25f, 0.25f));
    EXPECT_EQ(quads_[0].uv[2], Vector2(0.5f, 0.5f));
}

TEST_F(ImageQuads, PreserveAspectFitsThePictureInTheMiddle) {
    Image& image = MakeImage();
    image.SetSprite(Sprite::Create(Texture2D::Create(40, 20)));
    image.SetPreserveAspect(true);
    detail::BuildImageQuads(image, Rect(0, 0, 100, 100), quads_);
    ASSERT_EQ(quads_.size(), 1u);
    EXPECT_EQ(quads_[0].corners[0], Vector2(0, 25));
    EXPECT_EQ(quads_[0].corners[2], Vector2(100, 75));
}

TEST_F(ImageQuads, ASlicedImageKeepsItsBordersAndShrinksThemOnlyWhenTheyDoNotFit) {
    Image& image = MakeImage();
    image.SetSprite(Bordered());
    image.SetType(Image::Type::Sliced);
    detail::BuildImageQuads(image, Rect(0, 0, 200, 100), quads_);
    ASSERT_EQ(quads_.size(), 9u);
    EXPECT_EQ(quads_[0].corners[2], Vector2(4, 2)) << "the bottom-left corner keeps its 4 × 2";
    EXPECT_EQ(quads_[0].uv[2], Vector2(0.1f, 0.1f));
    EXPECT_EQ(quads_[8].corners[0], Vector2(196, 98)) << "and so does the top-right one";
    EXPECT_FLOAT_EQ(TotalArea(quads_), 200 * 100);

    // Six units wide: the borders (4 + 4) shrink to 3 + 3 and the middle column vanishes.
    quads_.clear();
    detail::BuildImageQuads(image, Rect(0, 0, 6, 100), quads_);
    EXPECT_EQ(quads_.size(), 6u);
    EXPECT_EQ(quads_[0].corners[2].x, 3);
    EXPECT_FLOAT_EQ(TotalArea(quads_), 6 * 100);

    // A sprite drawn at twice the density has borders half as wide in canvas units.
    image.SetSprite(Bordered(200));
    quads_.clear();
    detail::BuildImageQuads(image, Rect(0, 0, 200, 100), quads_);
    EXPECT_EQ(quads_[0].corners[2], Vector2(2, 1));
}

TEST_F(ImageQuads, ATiledImageRepeatsItsSpriteAndCutsTheLastTiles) {
    Image& image = MakeImage();
    image.SetSprite(Bordered());
    image.SetType(Image::Type::Tiled);
    detail::BuildImageQuads(image, Rect(0, 0, 100, 30), quads_);
    ASSERT_EQ(quads_.size(), 3u * 2u);  // 40 wide tiles: 2.5 across, 1.5 down
    EXPECT_FLOAT_EQ(TotalArea(quads_), 100 * 30);
    const UiQuad& last = quads_.back();
    EXPECT_EQ(last.corners[2], Vector2(100, 30));
    EXPECT_FLOAT_EQ(last.uv[2].x, 0.5f) << "half a tile shows half the picture";
    EXPECT_FLOAT_EQ(last.uv[2].y, 0.5f);

    // Too many tiles to be worth drawing one by one: stretched instead.
    image.SetSprite(Sprite::Create(Texture2D::Create(1, 1)));
    quads_.clear();
    detail::BuildImageQuads(image, Rect(0, 0, 1000, 1000), quads_);
    EXPECT_EQ(quads_.size(), 1u);
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    bool clockwise;
};

class ImageFill : public ImageQuads, public ::testing::WithParamInterface<FillCase> {};

// Radial sweeps cover their share of the area at every eighth of a turn (each reaches a corner or
// an edge's middle); in between the area grows with the sweep.
TEST_P(ImageFill, TheFilledAreaIsTheAmountOfTheRectangle) {
    Image& image = MakeImage();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(GetParam().method);
    image.SetFillOrigin(GetParam().origin);
    image.SetFillClockwise(GetParam().clockwise);
    const Rect rect(-30, -10, 60, 20);
    float previous = -1;
    for (int step = 0; step <= 80; ++step) {
        const float amount = static_cast<float>(step) / 80.0f;
        image.SetFillAmount(amount);
        quads_.clear();
        detail::BuildImageQuads(image, rect, quads_);
        const float area = TotalArea(quads_);
        if (GetParam().method != Image::FillMethod::Radial360 || step % 10 == 0) {
            EXPECT_NEAR(area, amount * 60 * 20, 0.05f) << "amount " << amount;
        }
        EXPECT_GT(area, previous) << "amount " << amount;
        previous = area;
        for (const UiQuad& q : quads_) {
            for (const Vector2& c : q.corners) EXPECT_TRUE(rect.Contains(c));
            for (int k = 0; k < 4; ++k) {
                // Texture corners follow the place: the picture is cut, not squeezed.
                EXPECT_NEAR(q.uv[k].x, (q.corners[k].x - rect.x) / rect.width, 1e-4f);
                EXPECT_NEAR(q.uv[k].y, (q.corners[k].y - rect.y) / rect.height, 1e-4f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ImageFill,
                         ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, true}, FillCase{Image::FillMethod::Horizontal, 1, true},
                                           FillCase{Image::FillMethod::Vertical, 0, true}, FillCase{Image::FillMethod::Vertical, 1, true},
                                           FillCase{Image::FillMethod::Radial360, 0, true}, FillCase{Image::FillMethod::Radial360, 1, false},
                                           FillCase{Image::FillMethod::Radial360, 2, true}, FillCase{Image::FillMethod::Radial360, 3, false}));

TEST_F(ImageQuads, ARadialFillStartsAtItsOriginAndTurnsItsWay) {
    Image& image = MakeImage();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillAmount(0.125f);
    image.SetFillOrigin(1);  // from the right
    const Rect rect(-1, -1, 2, 2);
    for (bool clockwise : {true, false}) {
        image.SetFillClockwise(clockwise);
        quads_.clear();
        detail::BuildImageQuads(image, rect, quads_);
        // An eighth from the right edge: the triangle out to a corner below it (clockwise) or above.
        float lowest = 1, highest = -1;
        for (const UiQuad& q : quads_) {
            for (const Vector2& c : q.corners) {
                lowest = std::min(lowest, c.y);
                highest = std::max(highest, c.y);
                EXPECT_GE(c.x, -1e-4f) << "nothing left of the middle";
            }
        }
        if (clockwise) {
            EXPECT_NEAR(lowest, -1, 1e-4f);
            EXPECT_NEAR(highest, 0, 1e-4f);
        } else {
            EXPECT_NEAR(lowest, 0, 1e-4f);
            EXPECT_NEAR(highest, 1, 1e-4f);
        }
    }
}

}  // namespace
