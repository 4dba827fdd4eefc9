// A close-up shows the place it is opened from: the furniture, wall and item it shows have the
// colours the room shows them in. Each case samples a spot of an object in the room's picture and
// the same spot of it in the close-up's picture, averaged over a small box (a whole period of the
// wallpaper where the wall is sampled), and the two must be alike.
#include "assets/asset_names.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <puzzle_data.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pd = puzzle_data;

const fs::path kPackDir = QUORVANE_ASSET_DIR;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

const Picture& Load(const std::string& name) {
    static std::map<std::string, Picture> loaded;
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second;
    Picture p;
    int channels = 0;
    p.rgba.reset(stbi_load((kPackDir / name).string().c_str(), &p.width, &p.height, &channels, 4));
    return loaded.emplace(name, std::move(p)).first->second;
}

// A spot of a picture: its centre in the picture's pixels (top-left origin) and the box's size.
struct Spot {
    const char* file;
    double x, y;
    double w = 7, h = 7;
};

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour Mean(const Spot& s) {
    const Picture& p = Load(s.file);
    EXPECT_NE(p.rgba, nullptr) << s.file;
    if (!p.rgba) return {};
    Colour sum;
    double weight = 0;
    const int x0 = static_cast<int>(std::lround(s.x - s.w / 2)), y0 = static_cast<int>(std::lround(s.y - s.h / 2));
    for (int y = std::max(0, y0); y < std::min(p.height, y0 + static_cast<int>(s.h)); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x0 + static_cast<int>(s.w)); ++x) {
            const unsigned char* px = p.rgba.get() + (static_cast<std::size_t>(y) * p.width + x) * 4;
            const double a = px[3] / 255.0;
            sum.r += px[0] * a, sum.g += px[1] * a, sum.b += px[2] * a;
            weight += a;
        }
    EXPECT_GT(weight, s.w * s.h / 2) << s.file << " is mostly clear at " << s.x << ", " << s.y;
    return weight > 0 ? Colour{sum.r / weight, sum.g / weight, sum.b / weight} : Colour{};
}

// Design point to a pixel of a close-up picture the game centres on `centre`.
Spot InPicture(const char* file, pd::Point centre, double x, double y, double w = 7, double h = 7) {
    const quorvane::assets::AssetInfo* a = quorvane::assets::findAsset(file);
    EXPECT_NE(a, nullptr) << file;
    if (!a) return {file, 0, 0};
    return {file, a->width / 2.0 + (x - centre.x), a->height / 2.0 - (y - centre.y), w, h};
}
// Design point (y up) to a pixel of a room's picture, which is drawn centred on the design.
Spot InRoom(const char* file, double x, double y, double w = 7, double h = 7) {
    return InPicture(file, {512, 384}, x, y, w, h);
}
// The wall: one period of the wallpaper each way, in the room and seen closer.
constexpr double kPeriod = 64, kCloserPeriod = 160;

struct Case {
    const char* what;
    Spot room, closeup;
};

constexpr const char* kLeft = "BG_Left_Room_1_1-ipad.jpg";
constexpr const char* kMiddle = "BG_Main_Room_1_1-ipad.jpg";
constexpr const char* kRight = "BG_Room_Right_1_1-ipad.jpg";

std::vector<Case> Cases() {
    const pd::Point centre{512, 384};
    return {
        // Close-up 10: the sky ball on the left room's shelf.
        {"left shelf", InRoom(kLeft, 850, 656 - 30 - 8),
         InPicture("Place_Shelf_Left-ipad.png", pd::kLeftShelfPlace, 512, 328)},
        {"left wall", InRoom(kLeft, 850, 700, kPeriod, kPeriod),
         InPicture("BG_L_Room_2_3-ipad.jpg", centre, 512, 560, kCloserPeriod, kCloserPeriod)},
        {"sky ball", {"Blue_Boll_1_1-ipad.png", 16, 40, 4, 4}, {"Colour_Boll_1_5-ipad.png", 19, 47.5, 4, 4}},
        // Close-up 1: the yellow ball's shelf over the door, and the door.
        {"door shelf", InRoom(kMiddle, 157, 630 - 32 - 8),
         InPicture("Place_Shelf_Door-ipad.png", pd::kDoorShelfPlace, 512, 328)},
        {"door", InRoom(kMiddle, 215, 540, 3, 3),
         InPicture("Place_Shelf_Door-ipad.png", pd::kDoorShelfPlace, 512 + 58 * 2.5, 348 - 58 * 2.5, 3, 3)},
        {"middle wall", InRoom(kMiddle, 560, 700, kPeriod, kPeriod),
         InPicture("BG_Clue_1_1-ipad.jpg", centre, 512, 560, kCloserPeriod, kCloserPeriod)},
        // Close-up 3: the violet ball's table; close-up 6: the hexagram's.
        {"middle table", InRoom(kMiddle, 560, 356 - 32 - 11),
         InPicture("Place_Table_Middle-ipad.png", pd::kMiddleTablePlace, 512, 348 - 27)},
        {"right table", InRoom(kRight, 641, 274 - 40 - 11),
         InPicture("Place_Table_Right-ipad.png", pd::kRightTablePlace, 512, 346 - 27)},
        {"right wall", InRoom(kRight, 700, 460, kPeriod, kPeriod),
         InPicture("BG_Room_3_1-ipad.jpg", centre, 512, 560, kCloserPeriod, kCloserPeriod)},
        // Close-up 2: the green ball's rug, and the floor it lies on.
        {"rug", InRoom(kMiddle, 700, 110, 5, 5),
         InPicture("Place_Rug_Middle-ipad.png", pd::kMiddleRugPlace, 512 - 96 * 1.45, 348 + 11 * 1.45, 5, 5)},
        {"middle floor", InRoom(kMiddle, 300, 60, 60, 60),
         InPicture("BG_Clue_2_1-ipad.jpg", centre, 512, 200, 150, 150)},
        // Close-ups 4 and 8: the brass frames and their cream; close-up 12: the slate and its table.
        {"shapes frame", {"Shape_Design_1_1-ipad.png", 9, 55, 3, 3}, {"Clue_Frame_Shapes-ipad.png", 21, 145, 5, 5}},
        {"shapes card", {"Shape_Design_1_1-ipad.png", 30, 25, 5, 5}, {"Clue_Frame_Shapes-ipad.png", 100, 60, 9, 9}},
        {"colours frame", {"Three_Colour_1_1-ipad.png", 9, 50, 3, 3}, {"Three_Colour_1_2-ipad.png", 21, 127, 5, 5}},
        {"slate", {"Digit_1_1-ipad.png", 10, 42, 3, 3}, {"Digit_1_2-ipad.png", 17, 158, 5, 5}},
        {"slate table", InRoom(kLeft, 570, 295 - 40 - 11),
         InPicture("Clue_Table_Digits-ipad.png", pd::kSlateTablePlace, 512, 238 - 55)},
        // Close-up 22: the exit door's leaf, halfway down between its panels.
        {"exit door", InRoom(kMiddle, 160, 768 - 386, 5, 5), {"Exit_Door_1_2-ipad.png", 184, 361, 9, 9}},
    };
}

TEST(CloseUpColours, EveryObjectHasTheColoursItHasInItsRoom) {
    // Out of 255 on any channel: lighting, texture and edges differ a little between the two.
    constexpr double kAlike = 20;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const Colour a = Mean(c.room), b = Mean(c.closeup);
        const double difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        EXPECT_LE(difference, kAlike) << "room " << a.r << "," << a.g << "," << a.b << "; close-up " << b.r << ","
                                      << b.g << "," << b.b;
    }
}

} // namespace
