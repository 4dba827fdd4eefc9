/*
 * Defines the last room in the chain as data for Room, with objects, progress-driven looks and
 * settings in three linked tables. Five objects carry a condition with a maximum of 0, and each of
 * them has a look that starts at 1 on the same variable, so the two ranges never overlap. The only
 * way on from the settings is back to the main room.
 */
#include "rooms/right_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {.member = "clue33Object",
     .image = "Clue_3_3_1-ipad.png",
     .point = {72, 180},
     .closeup = 5,
     .condition = &Index_whiteRedBall,
     .conditionMax = kNotFound},
    {.member = "clue3Object", .image = "Clue_3_1-ipad.png", .point = {641, 274}, .closeup = 6},
    {.member = "circleObject",
     .image = "Circle_3_5_1-ipad.png",
     .point = {945, 620},
     .closeup = 7,
     .condition = &Index_PinkBall,
     .conditionMax = kNotFound},
    {.member = "rClue34Object",
     .image = "R_Clue_3_4_1-ipad.png",
     .point = {245, 184},
     .closeup = 13,
     .condition = &Index_NiloBall,
     .conditionMax = kNotFound},
    {.member = "clue32Object",
     .image = "Clue_3_2_1-ipad.png",
     .point = {644, 496},
     .closeup = 14,
     .condition = &Index_Pattern,
     .conditionMax = kStoneNotFound},
    {.member = "pictureObject",
     .image = "Picture_1_1-ipad.png",
     .point = {929, 348},
     .closeup = 15,
     .condition = &Index_RedBall,
     .conditionMax = kNotFound},
    {.member = "mirrorObject", .image = "Miorr_1_1-ipad.png", .point = {300, 480}, .closeup = 18},
};

// Each `.object` has to match a `.member` above. Index_Pattern counts on the stone's own scale,
// where 3 means the tile picture is solved, so its row uses the StoneState names although the
// numbers are also 1 to 3. mirrorObject lists only kUsed: when Index_Hammer goes from 0 to 1 the
// box in the main room changes, and the mirror follows only at 2.
const RoomVisual kVisuals[] = {
    {.global = &Index_whiteRedBall,
     .values = Values({kHeld, kUsed}),
     .object = "clue33Object",
     .picture = "Clue_3_3_2-ipad.png"},
    {.global = &Index_PinkBall,
     .values = Values({kHeld, kUsed, kFinished}),
     .object = "circleObject",
     .picture = "Circle_3_5_3-ipad.png"},
    {.global = &Index_ShatkonRedYellow, .values = Values({kHeld, kUsed}), .object = "clue3Object"},
    {.global = &Index_NiloBall,
     .values = Values({kHeld, kUsed, kFinished}),
     .object = "rClue34Object",
     .picture = "R_Clue_3_4_3-ipad.png"},
    {.global = &Index_Pattern,
     .values = Values({kStoneHeld, kStonePlaced, kPictureSolved}),
     .object = "clue32Object",
     .picture = "Clue_3_2_4-ipad.png"},
    {.global = &Index_RedBall,
     .values = Values({kHeld, kUsed, kFinished}),
     .object = "pictureObject",
     .picture = "Picture_1_3-ipad.png"},
    {.global = &Index_Hammer, .values = Values({kUsed}), .object = "mirrorObject", .picture = "Miorr_1_2-ipad.png"},
};

// No next button is set, since no room follows this one. The tables are named here, so they have
// to be defined above.
const RoomSettings kSettings = {
    .screenName = "Right_Room",
    .background = "BG_Room_Right_1_1-ipad.jpg",
    .backImage = "BT_Back_2_1-ipad.png",
    .backPoint = {35, 720},
    .backTarget = &SceneManager::OnMain_Room,
    .logsAlertIndex = true,
    .objects = kObjects,
    .visuals = kVisuals,
};

} // namespace

std::shared_ptr<Right_Room> Right_Room::create() { return CreateScreen<Right_Room>(); }

// Room receives the file's single settings object, which exists for the whole run, so rebuilding
// the room needs no new tables.
Right_Room::Right_Room() : Room(kSettings) {}

const RoomSettings& Right_Room::Settings() { return kSettings; }

} // namespace game
