/*
 * Checks the engine's own class test for nodes, where a class answers isKind() for itself and
 * passes other kinds to its base. Two small screen classes stand for a game's own, next to the
 * engine's layers, menus and sprites. kindCast() must give the object for its class and its bases,
 * and null otherwise.
 */
#include "engine/button.h"
#include "engine/kind.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A screen class and one derived from it, as a game declares them.
class Screen : public Layer {
public:
    bool isKind(KindId kind) const override { return kind == kindOf<Screen>() || Layer::isKind(kind); }
};

class Room : public Screen {
public:
    // Asked for Layer, a Room compares itself, then Screen, then Layer. Without this override a
    // Room would answer only as a Screen and the cast to Room would fail.
    bool isKind(KindId kind) const override { return kind == kindOf<Room>() || Screen::isKind(kind); }
};

TEST(KindCast, ANodeIsItsOwnClassAndEveryBaseAndNothingElse) {
    auto room = std::make_shared<Room>();
    auto screen = std::make_shared<Screen>();
    auto menu = std::make_shared<ButtonMenu>();
    struct Case {
        Node* node;
        bool room, screen, layer, menu, sprite;
    };
    const Case cases[] = {
        {.node = room.get(), .room = true, .screen = true, .layer = true, .menu = false, .sprite = false},
        {.node = screen.get(), .room = false, .screen = true, .layer = true, .menu = false, .sprite = false},
        {.node = menu.get(), .room = false, .screen = false, .layer = false, .menu = true, .sprite = false},
    };
    // Every object is cast to every class, so a wrong yes is caught as well as a wrong no. The
    // cast to the common base Node must succeed for all three.
    for (const Case& c : cases) {
        EXPECT_EQ(kindCast<Room>(c.node) != nullptr, c.room);
        EXPECT_EQ(kindCast<Screen>(c.node) != nullptr, c.screen);
        EXPECT_EQ(kindCast<Layer>(c.node) != nullptr, c.layer);
        EXPECT_EQ(kindCast<ButtonMenu>(c.node) != nullptr, c.menu);
        EXPECT_EQ(kindCast<Sprite>(c.node) != nullptr, c.sprite);
        EXPECT_NE(kindCast<Node>(c.node), nullptr);
    }
    // The cast lands on the object itself, also through a const pointer.
    EXPECT_EQ(kindCast<Room>(static_cast<Node*>(room.get())), room.get());
    // A const node can only be cast to a const class, so the kind is looked up for const Screen
    // here.
    const Node* shown = room.get();
    const Screen* asScreen = kindCast<const Screen>(shown);
    EXPECT_EQ(asScreen, static_cast<const Screen*>(room.get()));
}

TEST(KindCast, NullStaysNullAndEveryClassHasAKindOfItsOwn) {
    EXPECT_EQ(kindCast<Layer>(static_cast<Node*>(nullptr)), nullptr);
    const KindId kinds[] = {kindOf<Node>(),       kindOf<Layer>(),  kindOf<Screen>(),     kindOf<Room>(),
                            kindOf<ButtonMenu>(), kindOf<Sprite>(), kindOf<ImageButton>()};
    // Starting at i + 1 compares each pair once and no kind with itself: 21 pairs for the 7 kinds.
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        for (std::size_t j = i + 1; j < std::size(kinds); ++j)
            EXPECT_NE(kinds[i], kinds[j]) << i << " and " << j;
}

} // namespace
