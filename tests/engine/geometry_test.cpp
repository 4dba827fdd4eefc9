/*
 * Checks where nodes end up: the bounding boxes of sprites, points taken between a parent and the
 * world, and the order children are kept in. The fixture supplies the scene and the folder for the
 * pictures each test writes. Expected boxes are worked out by hand from a centre and a size, and y
 * grows upwards.
 */
#include "engine_fixture.h"

#include "engine/sprite.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class BoundingBoxTest : public EngineTest {};

// The origin is the corner with the lowest x and y. The tolerance leaves room for float rounding
// in the rotated boxes.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(BoundingBoxTest, FollowsPositionScaleAndRotationAboutTheCentre) {
    auto sprite = Sprite::create(enginetest::writePicture(dir, "box.png", 100, 50));
    scene->addChild(sprite);
    sprite->setPosition({200, 300});
    expectRect(sprite->boundingBox(), 150, 275, 100, 50);

    sprite->setScale(2, 0.5f);
    // 100 x 50 becomes 200 x 25 about the same centre, so the corner is (200 - 100, 300 - 12.5).
    expectRect(sprite->boundingBox(), 100, 287.5f, 200, 25);

    sprite->setScale(1);
    sprite->setRotation(90);
    expectRect(sprite->boundingBox(), 175, 250, 50, 100);

    sprite->setRotation(45);
    // At 45 degrees both sides add their length over the root of 2 to either axis, which gives a
    // square of side 150 / 1.414, about 106.07.
    float half = (100 + 50) / std::sqrt(2.0f) / 2;
    expectRect(sprite->boundingBox(), 200 - half, 300 - half, 2 * half, 2 * half);
}

TEST_F(BoundingBoxTest, ExistsForHiddenAndTransparentSprites) {
    auto sprite = Sprite::create(enginetest::writePicture(dir, "box.png", 40, 40));
    sprite->setPosition({20, 20});
    sprite->setVisible(false);
    sprite->setOpacity(0);
    expectRect(sprite->boundingBox(), 0, 0, 40, 40);
    // With no size left, the box shrinks to the sprite's position.
    sprite->setScale(0);
    expectRect(sprite->boundingBox(), 20, 20, 0, 0);
}

TEST_F(BoundingBoxTest, RotationIsClockwise) {
    auto parent = Node::create();
    parent->setRotation(90);
    auto child = Node::create();
    child->setPosition({10, 0});
    parent->addChild(child);
    scene->addChild(parent);
    Vec2 world = parent->convertToWorldSpace(child->position());
    EXPECT_NEAR(world.x, 0, 1e-4);
    EXPECT_NEAR(world.y, -10, 1e-4);
    Vec2 back = parent->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(BoundingBoxTest, ChildrenAreOrderedByZThenByArrival) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    // The numbers are the z-order, then the tag: a and c share z-order 5 and keep their order of
    // arrival behind b.
    scene->addChild(a, 5, 1);
    scene->addChild(b, 0, 2);
    scene->addChild(c, 5, 3);
    ASSERT_EQ(scene->children().size(), 3u);
    EXPECT_EQ(scene->children()[0]->tag(), 2);
    EXPECT_EQ(scene->children()[1]->tag(), 1);
    EXPECT_EQ(scene->children()[2]->tag(), 3);
    EXPECT_EQ(scene->childByTag(3), c.get());
    EXPECT_EQ(scene->childByTag(99), nullptr);
}

} // namespace
