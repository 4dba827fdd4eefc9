/*
 * Builds a room screen from its settings table and keeps it in step with the player's progress.
 * init lays out the pictures, buttons, item icons and overlay layers, after which a watch reruns
 * CheckIcons whenever an item variable changes. A touch goes from onTouchesBegan to TouchOnSprite,
 * which opens a close-up, shows a held item closer or passes the point to the bar handles. While
 * IS_ALERTOPEN is nonzero the room ignores touches and its back and next buttons. objects and
 * visualObjects_ run parallel to the settings' two lists, so the same index must mean the same
 * entry in both.
 */
#include "rooms/room.h"
#include "app/picture_words.h"
#include "app/play_record.h"
#include "app/settings.h"

#include "hints/hint_layer.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/sounds.h"
#include "bridge/interface_jni.h"
#include "closeup/closeup_table.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/log.h>

#include <cstring>
#include <string>

namespace game {
namespace {

// The order in which a room's CheckIcons examines the item variables.
const std::array<Item, kItemCount>& CheckOrder() {
    // Sorted once, on the first call; later calls return the same array.
    static const std::array<Item, kItemCount> order = ItemsBy(&ItemInfo::roomCheckOrder);
    return order;
}

} // namespace

Room::~Room() { barSprites.clear(); }

bool Room::init() {
    if (!ScreenLayer::init()) return false;
    touchListener = ListenToTouches();

    ComputeScales();

    backgroundSprite = AddBackdrop(settings_.background);

    backButton = engine::ImageButton::create(settings_.backImage, settings_.backImage,
                                             [this](engine::ImageButton& b) { OnBack(b); });
    backButton->setScale(scaleMin);
    PlaceAtCorner(backButton, settings_.backPoint);
    navMenu = engine::ButtonMenu::create({backButton});
    // Without a next image nextButton stays null and the menu holds the back button alone.
    if (settings_.nextImage) {
        nextButton = engine::ImageButton::create(settings_.nextImage, settings_.nextImage,
                                                 [this](engine::ImageButton& b) { OnNext(b); });
        nextButton->setScale(scaleMin);
        PlaceAtCorner(nextButton, settings_.nextPoint);
        navMenu->addButton(nextButton);
    }
    // Not scaled: the buttons sit two points above their mapped points.
    navMenu->setPosition({0, 2});
    addChild(navMenu);

    // One pulse takes 1.4 s, down to 85% and back. It ends at the scale set above, so the repeat
    // has no jump.
    if (settings_.pulsingBackButton && !ReduceMotion()) {
        backButton->runAction(engine::repeatForever(engine::sequence({
            engine::scaleTo(0.7, scaleMin * 0.85f),
            engine::scaleTo(0.7, scaleMin),
        })));
    }

    // The order matters: CheckIcons works on the sprites that AddItems collects and on the icons
    // that AllIcons creates, so both must run before it.
    SetTab();
    AddItems();
    AllIcons();
    // The icons and the room's pictures follow the item variables: looked at in every frame, and
    // checked again in each frame where one of them changed.
    CheckIcons();
    // CheckIcons stores the values it saw in checkedItems_, which makes this condition false again
    // until the next change.
    watch(
        "CheckIcons", [this] { return ItemValues() != checkedItems_; }, [this](float) { CheckIcons(); });

    // A room wants no banner: it is hidden once as the room comes in, and nothing in a room
    // shows it again.
    Update_Ads();

    // Over the room and over every close-up it opens (those come at z-order 5).
    hintLayer = HintLayer::create();
    if (hintLayer) addChild(hintLayer, kHintZOrder);
    itemCloser = ItemCloser::create();
    if (itemCloser) addChild(itemCloser, kItemCloserZOrder);
    // Over everything, the hint card included.
    // The gear is the room's: a close-up covers the corner it stands in at some window shapes.
    optionsLayer = OptionsLayer::create(AtCorner(kOptionsButtonPoint), scaleMin * kHintButtonScale,
                                        [] { return IS_ALERTOPEN != 0; });
    if (optionsLayer) addChild(optionsLayer, kOptionsZOrder);
    // Comes after CheckIcons because it passes over objects that a visual has hidden.
    DecodeAhead();
    return true;
}

// Works from the settings and the progress variables alone, so it can answer for a room that has
// not been created. It must pick visuals by the same test as CheckIcons, or the list will differ
// from what the room shows.
std::vector<std::string> Room::PicturesOf(const RoomSettings& settings) {
    std::vector<std::string> files{settings.background};
    for (const RoomObject& o : settings.objects) {
        // A visual that applies now shows its own picture instead, or hides the object.
        bool replaced = false;
        for (const RoomVisual& v : settings.visuals) {
            const int value = *v.global;
            // Bit v of the mask stands for value v: Values({1, 3}) is 10, so value 3 tests 10 & 8
            // and applies, while value 2 tests 10 & 4 and does not. The range test comes first
            // because shifting a 32-bit number by a negative count or by 32 or more is undefined.
            if (std::strcmp(v.object, o.member) != 0 || value < 0 || value > 31 || !(v.values & (1u << value)))
                continue;
            replaced = true;
            if (v.picture) files.emplace_back(v.picture);
        }
        if (!replaced) files.emplace_back(o.image);
    }
    files.emplace_back(settings.backImage);
    if (settings.nextImage) files.emplace_back(settings.nextImage);
    return files;
}

void Room::DecodeAhead() const {
    std::vector<std::string> files;
    // Either target may be null here, as nextTarget is in a room without a next button.
    for (void (*go)() : {settings_.nextTarget, settings_.backTarget})
        if (go)
            for (std::string& file : SceneManager::PicturesOf(go))
                files.push_back(std::move(file));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const RoomObject& o = settings_.objects[i];
        const CloseUpDefinition* closeup = FindCloseUp(o.closeup);
        // The same gate as in TouchOnSprite: an object that is hidden or past its condition opens
        // nothing, so its close-up is not worth decoding yet.
        if (!objects[i]->isVisible() || (o.condition && *o.condition > o.conditionMax)) continue;
        if (closeup && closeup->background) files.emplace_back(closeup->background);
    }
    engine::Engine::get().textures().decodeAheadOf(files);
}

void Room::AddItems() {
    for (const RoomObject& o : settings_.objects) {
        auto sprite = engine::Sprite::create(o.image);
        sprite->setPosition(GetPosition(o.point));
        sprite->setScale(scaleMin);
        // Opacity 0 and not setVisible(false), because TouchOnSprite skips sprites that are not
        // visible.
        if (o.invisibleArea) sprite->setOpacity(0);
        sprite->setFocus(engine::Node::Focus::Target);
        addChild(sprite);
        AddPictureWords(*sprite);
        objects.push_back(std::move(sprite));
    }
    // Looks the names up once, so that CheckIcons need not search. The raw pointers stay valid
    // while objects holds the sprites. Each visual must name an object of this room's table, as
    // CheckIcons uses the pointer without a null test.
    for (const RoomVisual& v : settings_.visuals)
        visualObjects_.push_back(object(v.object));
}

void Room::AllIcons() {
    for (Item item : ItemsBy(&ItemInfo::roomOrder))
        CreateIcon(item, Info(item).roomScale);
}

std::array<int, kItemCount> Room::ItemValues() const {
    std::array<int, kItemCount> values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = *AllItems()[i].global;
    return values;
}

// For each item, sets its icon and then applies the visuals that depend on that item's variable.
// When visuals of two items give one object different pictures, the item later in CheckOrder wins.
// A finished item without roomHidesAtThree keeps its icon as it was.
void Room::CheckIcons() {
    checkedItems_ = ItemValues();
    for (Item item : CheckOrder()) {
        const ItemInfo& info = Info(item);
        const int value = *info.global;
        if (value == ItemState::kHeld) {
            ShowHeldIcon(item);
        } else if (value == ItemState::kNotFound || value == ItemState::kUsed ||
                   (value == ItemState::kFinished && info.roomHidesAtThree)) {
            icon(item).setVisible(false);
        }
        for (std::size_t i = 0; i < settings_.visuals.size(); ++i) {
            const RoomVisual& v = settings_.visuals[i];
            if (v.global != info.global || value < 0 || value > 31 || !(v.values & (1u << value))) continue;
            engine::Sprite& sprite = *visualObjects_[i];
            if (!v.picture) {
                sprite.setVisible(false);
            } else if (sprite.pictureFile() != v.picture) {
                // The words belong to the picture, so they are added anew after each change; an
                // unchanged picture skips both steps.
                sprite.setPicture(v.picture);
                AddPictureWords(sprite);
            }
        }
    }
}

// The first match in table order takes the touch, so where objects overlap the earlier row wins.
// An object whose condition fails does not block the touch: the search goes on to those after it.
void Room::TouchOnSprite() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const RoomObject& o = settings_.objects[i];
        const engine::Sprite& sprite = *objects[i];
        if (!sprite.isVisible() || !sprite.boundingBox().contains(touchPoint)) continue;
        // With conditionMax 0 the object opens at 0 and stays shut from 1 up.
        if (o.condition && *o.condition > o.conditionMax) continue;
        OpenCloseUp(o.closeup);
        return;
    }
    // A held item's icon: looked at closer (in a room an icon has no other use).
    if (itemCloser)
        for (Item item : ItemsBy(&ItemInfo::roomOrder)) {
            const engine::Sprite& icon = this->icon(item);
            if (*Info(item).global != ItemState::kHeld || !icon.isVisible() || !icon.boundingBox().contains(touchPoint))
                continue;
            itemCloser->Show(item);
            return;
        }
    TouchBarHandles(touchPoint);
}

void Room::OpenCloseUp(int index) {
    // A close-up is laid out from its pictures' sizes: it opens once its own files are in.
    engine::Engine& engine = engine::Engine::get();
    const std::string screen = "closeup " + std::to_string(index);
    if (!engine.screenFilesIn(screen)) {
        // The files may arrive after the player has left, so the callback holds the room weakly.
        // It also checks again that the room is running and that no other close-up has opened
        // meanwhile.
        std::weak_ptr<engine::Node> self = weak_from_this();
        engine.whenScreenFilesIn(screen, [self, this, index] {
            if (auto room = self.lock(); room && room->isRunning() && IS_ALERTOPEN == 0) OpenCloseUp(index);
        });
        return;
    }
    PlayEffect(kSoundTrack);
    if (barHidden == 1) MoveTabBar();
    IS_ALERTOPEN = 1;
    // Set before create(), which takes no index of its own.
    AlertIndex = index;
    auto closeup = RingAlert::create();
    if (!closeup) {
        // Must be cleared on failure, or the room would go on ignoring touches and both buttons
        // with no close-up to leave.
        IS_ALERTOPEN = 0;
        engine::logWarning("room: close-up %d could not be set up; the room stays as it is", index);
        return;
    }
    // Taken before the move, which hands the pointer over to addChild.
    engine::Layer* layer = closeup.get();
    addChild(std::move(closeup), 5);
    // Over a room laid out again, in the window's own space.
    static_cast<RingAlert*>(layer)->Relayout(shownWindow());
}

void Room::OnRelayout(engine::Vec2 barShift) {
    BarLayer::OnRelayout(barShift);
    if (hintLayer) hintLayer->Refit(shownWindow());
    if (itemCloser) itemCloser->Refit(shownWindow());
    const WindowMapping now = WindowMapping::For(shownWindow());
    if (optionsLayer) optionsLayer->Refit(shownWindow(), now.Corner(kOptionsButtonPoint), now.scale * kHintButtonScale);
}

// Finds the name by its index in the table, comparing text and not pointers; the first match is
// returned.
engine::Sprite* Room::object(std::string_view member) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (settings_.objects[i].member == member) return objects[i].get();
    return nullptr;
}

// backTarget is called without a null test, so each room's settings must supply one.
void Room::OnBack(engine::ImageButton&) {
    if (IS_ALERTOPEN != 0) return;
    PlayEffect(kSoundButton);
    settings_.backTarget();
}

void Room::OnNext(engine::ImageButton&) {
    if (IS_ALERTOPEN != 0 || !settings_.nextTarget) return;
    PlayEffect(kSoundButton);
    settings_.nextTarget();
}

// The finale tells how long the game took: the time the rooms are shown, the paused excepted.
void Room::onEnter() {
    ScreenLayer::onEnter();
    StartPlayClock();
}

void Room::onExit() {
    StopPlayClock();
    ScreenLayer::onExit();
}

void Room::TouchEnable(bool enabled) { touchListener->setEnabled(enabled); }

void Room::Update_Ads() { InterfaceJNI::BannerHide(); }

// Acts on the first touch of the list, as it goes down. The point is converted to the room's own
// space, where the sprites' boxes are measured.
void Room::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch& touch = *touches.front();
    engine::Vec2 local = convertTouchToNodeSpace(touch);
    engine::log("X=%f ,Y=%f", touch.location.x, touch.location.y);
    if (IS_ALERTOPEN == 0) {
        touchPoint = local;
        TouchOnSprite();
    }
    // Logged after the hit test, so a tap that opens a close-up at once already shows its new
    // index.
    if (settings_.logsAlertIndex) engine::log("AlertIndex=%d", AlertIndex);
}

void Room::onTouchesMoved(const engine::TouchList& touches) {
    engine::Vec2 local = convertTouchToNodeSpace(*touches.front());
    if (settings_.logsAlertIndex) engine::log("X=%f ,Y=%f", local.x, local.y);
}

void Room::onTouchesEnded(const engine::TouchList& touches) { (void)convertTouchToNodeSpace(*touches.front()); }

} // namespace game
