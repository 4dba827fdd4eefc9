// The close-up's copy of the bar's icons: what each item variable shows when a close-up opens.
#include "closeup_fixture.h"

#include "app/progress.h"

#include "closeup/ball_board.h"
#include "window_shapes.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Vec2;
using game::Item;

namespace {

class CloseUpBarTest : public closeuptest::CloseUpTest {};

// Each row starts afresh, writes the item's variable and only then opens the close-up, whose icon
// is read for visibility, point, scale and place in the sliding list. One value can show
// differently by close-up: the yellow ball at 2 lies on the board in 17 and is hidden in 5.
TEST_F(CloseUpBarTest, EachValueShowsTheIconInTheBarOrWhereTheItemWasUsed) {
    struct Case {
        const char* name;
        int closeup;
        Item item;
        int value;
        bool visible;
        // Compared for hidden icons as well, so their rows need a point too: the yellow ball at 2
        // in close-up 5 is expected at its bar point 73, 55.
        Vec2 at;     // where the icon stands
        float scale; // times scaleMin
        bool listed; // slides with the bar
    };
    const Case cases[] = {
        {"held ball", 17, Item::YellowBall, 1, true, {73, 55}, 1, true},
        {"placed ball on the board", 17, Item::YellowBall, 2, true, {678, 284}, 1, false},
        {"placed pink ball", 17, Item::PinkBall, 2, true, {513, 643}, 1, false},
        {"placed ball elsewhere", 5, Item::YellowBall, 2, false, {73, 55}, 1, false},
        {"rolling board", 17, Item::NiloBall, 3, false, {948, 55}, 1, false},
        {"held white-red ball", 14, Item::WhiteRedBall, 1, true, {366, 55}, 1, true},
        {"white-red ball on the lid", 14, Item::WhiteRedBall, 2, true, {483, 535}, 1, false},
        {"white-red ball used elsewhere", 13, Item::WhiteRedBall, 2, false, {366, 55}, 1, false},
        {"white-red ball at 3 keeps its look", 14, Item::WhiteRedBall, 3, false, {366, 55}, 1, false},
        {"hexagram on the lid", 14, Item::Hexagram, 2, true, {482, 281}, 1.05f, false},
        {"square on the lid", 14, Item::NineColourSquare, 2, true, {480, 410}, 1.25f, false},
        {"screwdriver", 16, Item::Screwdriver, 1, true, {851, 55}, 0.3f, true},
        {"used screwdriver", 16, Item::Screwdriver, 2, false, {851, 55}, 0.3f, false},
        {"yellow key", 22, Item::YellowKey, 1, true, {73, 55}, 0.5f, true},
        {"blue key turned", 20, Item::BlueKey, 2, false, {73, 55}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        *game::Info(c.item).global = c.value;
        game::RingAlert& a = Open(c.closeup);
        const engine::Sprite& icon = a.icon(c.item);
        EXPECT_EQ(icon.isVisible(), c.visible);
        EXPECT_EQ(icon.position(), c.at);
        EXPECT_FLOAT_EQ(icon.scaleX(), c.scale);
        EXPECT_EQ(a.Lists(icon), c.listed);
    }
}

// Each order of the item catalogue places every item once; in a close-up the used items' looks
// take their own places among the icons. A repeated or missing place would reorder the drawing.
TEST(ItemCatalogue, EveryOrderPlacesEachItemOnce) {
    // Pointers to members let one loop check three order fields. Sorted places must read 0, 1, 2
    // and so on; with 0, 1, 1, 3 the repeat shows at index 2, and a gap shows in the same way.
    for (int game::ItemInfo::*order :
         {&game::ItemInfo::roomOrder, &game::ItemInfo::roomCheckOrder, &game::ItemInfo::closeupCheckOrder}) {
        std::vector<int> places;
        for (const auto& info : game::AllItems())
            places.push_back(info.*order);
        std::sort(places.begin(), places.end());
        for (int i = 0; i < game::kItemCount; ++i)
            EXPECT_EQ(places[static_cast<std::size_t>(i)], i);
    }
    std::vector<int> closeup;
    for (const auto& info : game::AllItems()) {
        closeup.push_back(info.closeupOrder);
        // An item with a used look takes a second place in the same sequence, so the run to check
        // is as long as this list, not kItemCount.
        if (info.usedLook.image) closeup.push_back(info.usedLook.closeupOrder);
    }
    std::sort(closeup.begin(), closeup.end());
    for (std::size_t i = 0; i < closeup.size(); ++i)
        EXPECT_EQ(closeup[i], static_cast<int>(i));
}

TEST_F(CloseUpBarTest, ThePlacedStoneShowsItsPosterOnlyInItsCloseUp) {
    for (int closeup : {15, 14}) {
        Start();
        game::Index_Pattern = 2;
        game::RingAlert& a = Open(closeup);
        EXPECT_FALSE(a.icon(Item::Stone).isVisible());
        // Icon and poster are two sprites. At 2 the icon is hidden in both close-ups, while the
        // poster keeps the same point and scale in both and differs in visibility alone.
        const engine::Sprite& poster = a.usedLook(Item::Stone);
        EXPECT_EQ(poster.isVisible(), closeup == 15);
        EXPECT_EQ(poster.position(), (Vec2{200, 384}));
        EXPECT_FLOAT_EQ(poster.scaleX(), 0.45f);
    }
}

TEST_F(CloseUpBarTest, TheStonePulsesOnlyWhileItWaitsToBePlaced) {
    for (int shown : {0, 1}) {
        Start();
        game::Index_Pattern = 1;
        game::PetternShow = shown;
        game::RingAlert& a = Open(15);
        seconds(0.5);
        // Half a second in, a pulsing stone is at 0.85, and after a full second it is back at 1. A
        // still stone reads 1 both times, so this first sample is the one that tells them apart.
        EXPECT_FLOAT_EQ(a.icon(Item::Stone).scaleX(), shown ? 1.0f : 0.85f);
        seconds(0.5);
        EXPECT_FLOAT_EQ(a.icon(Item::Stone).scaleX(), 1.0f);
    }
}

TEST_F(CloseUpBarTest, TheBallsCarryTheirSocketsAsTags) {
    Start();
    game::RingAlert& a = Open(17);
    const std::pair<Item, int> tags[] = {{Item::NiloBall, 1},     {Item::GreenBall, 2}, {Item::BlueBall, 3},
                                         {Item::DarkPinkBall, 4}, {Item::PinkBall, 5},  {Item::RedBall, 6},
                                         {Item::SkyBall, 7},      {Item::YellowBall, 8}};
    for (auto [item, tag] : tags)
        EXPECT_EQ(a.icon(item).tag(), tag);
    const auto& board = puzzleOf<game::BallBoard>(a);
    // Entry n - 1 stands for socket n: the balls' tags 1 to 8 match the eight filled sockets, and
    // the ninth is free.
    EXPECT_EQ(board.socketFilled(), (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
    ASSERT_EQ(board.ballList().size(), 8u);
    // Addresses are compared: the board works on the bar's own icon sprites, not on copies. Its
    // list starts with tag 8 and ends with tag 1.
    EXPECT_EQ(board.ballList().front().get(), &a.icon(Item::YellowBall));
    EXPECT_EQ(board.ballList().back().get(), &a.icon(Item::NiloBall));
}

// Where a picture's visible pixels lie, as fractions of its width and height from its top left.
struct Visible {
    // Starts inside out so that the first counted pixel replaces all four edges through min and
    // max; a picture with no such pixel keeps these values.
    float left = 1, top = 1, right = 0, bottom = 0;
};

Visible VisiblePart(const std::string& picture) {
    const std::string path = std::string(QUORVANE_ASSET_DIR) + "/" + picture;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so each pixel takes four
    // bytes with alpha at offset 3, as the index below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error("cannot read " + path);
    Visible v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3] < 64) continue;
            v.left = std::min(v.left, static_cast<float>(x) / w);
            // x + 1 is the pixel's far edge: with columns 10 to 89 visible in a picture 100 wide,
            // left is 0.1 and right 0.9.
            v.right = std::max(v.right, static_cast<float>(x + 1) / w);
            v.top = std::min(v.top, static_cast<float>(y) / h);
            v.bottom = std::max(v.bottom, static_cast<float>(y + 1) / h);
        }
    stbi_image_free(pixels);
    return v;
}

class SlotFitTest : public closeuptest::CloseUpTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Every held icon's visible pixels lie inside the opening of the slot frame it stands in: the
    // frame's picture draws its brass rim 10 of its 136 pixels in from each side.
    void ExpectEveryIconFits(const game::BarLayer& bar) {
        constexpr float kRim = 10.0f / 136.0f;
        for (const auto& info : game::AllItems()) {
            SCOPED_TRACE(info.name);
            const engine::Sprite& icon = bar.icon(info.item);
            ASSERT_TRUE(icon.isVisible());
            const engine::Sprite* slot = nullptr;
            for (const auto& frame : bar.slotFrames)
                if (frame->boundingBox().contains(icon.position())) slot = frame.get();
            ASSERT_NE(slot, nullptr) << "the icon stands in no slot";
            const engine::Rect s = slot->boundingBox(), b = icon.boundingBox();
            const float inset = s.size.width * kRim;
            const Visible v = VisiblePart(icon.pictureFile());
            EXPECT_GE(b.minX() + v.left * b.size.width, s.minX() + inset);
            EXPECT_LE(b.minX() + v.right * b.size.width, s.maxX() - inset);
            // The picture's fractions run down from its top while window y runs up, so they are
            // taken off maxY: a box 100 high that reaches up to 120, with top 0.1, has its highest
            // visible pixel at 110.
            EXPECT_LE(b.maxY() - v.top * b.size.height, s.maxY() - inset);
            EXPECT_GE(b.maxY() - v.bottom * b.size.height, s.minY() + inset);
        }
    }
    void HoldEverything() {
        for (const auto& info : game::AllItems())
            *info.global = 1;
    }
};

TEST_P(SlotFitTest, EveryIconFitsItsSlotInTheRoomsAndTheCloseUps) {
    Start(GetParam());
    HoldEverything();
    // The room already stands when the variables change, so it gets a frame to take them up before
    // its icons are read.
    frames(1);
    {
        SCOPED_TRACE("room");
        ExpectEveryIconFits(room());
    }
    SCOPED_TRACE("close-up");
    ExpectEveryIconFits(Open(8));
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotFitTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

} // namespace
