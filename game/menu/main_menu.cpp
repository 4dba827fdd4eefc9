#include "menu/main_menu.h"
#include "app/picture_words.h"

#include "app/autosave.h"
#include "app/progress.h"
#include "app/saved_game.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "bridge/interface_jni.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/log.h>

#include <climits>
#include <string>
#include <string_view>

namespace game {
namespace {

constexpr const char* kSoundOnImage = "BT_Sound_On1_1_1-ipad.png";
constexpr const char* kSoundOffImage = "BT_Sound_Off1_1_1-ipad.png";
constexpr const char* kStarImage = "SP_Star_Big.png";
constexpr const char* kNewGameImage = "BT_New_Game_1_1-ipad.png";
constexpr const char* kConfirmPanelImage = "Alert_New_Game_1_1-ipad.png";
constexpr const char* kYesImage = "BT_Yes_1_1-ipad.png";
constexpr const char* kNoImage = "BT_No_1_1-ipad.png";
constexpr const char* kCreditsImage = "BT_Credits_1_1-ipad.png";
constexpr const char* kBackgroundImage = "BG_Splash_1_1-ipad.jpg";
constexpr const char* kTitleImage = "Tittle_1_1-ipad.png";
constexpr const char* kCharacterImage = "BT_Charter_1_1-ipad.png";
constexpr const char* kPlayImage = "BT_Play_1_1-ipad.png";
// The screens the menu opens, by the names the host knows their files by.
constexpr std::string_view kFirstRoom = kSavedRooms[0];
const std::string kCreditsScreen = "credits";

// Design points: the new-game button beside play; the question in the middle of the screen, with
// its answers at offsets from the panel's centre that scale with the panel.
constexpr engine::Vec2 kNewGamePoint{800, 150};
// The credits button, beside the sound button; both are kept to the top-left corner.
constexpr engine::Vec2 kCreditsPoint{165, 705};
// The options' gear, beside the credits; the round buttons here are 84 pixels wide, the gear 72.
constexpr engine::Vec2 kOptionsPoint{260, 705};
constexpr float kRoundButtonSide = 84, kGearSide = 72;
constexpr engine::Vec2 kConfirmPanelPoint{512, 384};
// Scaled by scaleMin like the panel: at 0.5 the yes button sits at (-47.5, -33) from the centre,
// and no mirrors it on x.
constexpr engine::Vec2 kYesOffset{-95, -66};
constexpr engine::Vec2 kNoOffset{95, -66};

// A period of 0.15 makes a full turn in 1.2 seconds, and 0.2 in 1.6.
struct Star {
    engine::Vec2 point;
    double turnPeriod; // seconds per 45 degrees
};

// Row order is the order of lighting, because a star's tag is its index plus one. If kStarCount
// outgrew the rows, the missing ones would be zero-filled: stars at the origin with a turn period
// of 0.
constexpr Star kStars[MainMenu::kStarCount] = {
    {{218, 238}, 0.15}, {{83, 382}, 0.15}, {{431, 571}, 0.15}, {{956, 574}, 0.15}, {{669, 669}, 0.15},
    {{668, 348}, 0.15}, {{483, 430}, 0.2}, {{880, 430}, 0.15}, {{880, 675}, 0.15}, {{668, 275}, 0.2},
    {{375, 365}, 0.2},  {{945, 716}, 0.2}, {{31, 135}, 0.2},   {{198, 733}, 0.2},
};

} // namespace

std::shared_ptr<MainMenu> MainMenu::create() { return CreateScreen<MainMenu>(); }

bool MainMenu::init() {
    if (!ScreenLayer::init()) return false;
    engine::Engine& e = engine::Engine::get();

    touchListener = ListenToTouches();

    ComputeScales();

    engine::KeyValueStore& store = e.store();
    if (store.getInteger(kKeyFirstRun) == 0) {
        store.setInteger(kKeyFirstRun, 1);
        store.setBool(kKeySoundOn, true);
    }

    // One splash for every window: drawn wider and taller than the design, it shows more of the
    // night sky round the house on a window of another shape.
    backgroundSprite = AddBackdrop(kBackgroundImage);

    titleSprite = engine::Sprite::create(kTitleImage);
    titleSprite->setScale(scaleMin);
    // It falls in from just above the window's top edge, whatever the window's shape.
    titleSprite->setPosition(
        {GetPosition({690, 1200}).x, windowSize.height + titleSprite->contentSize().height * scaleMin / 2});
    addChild(titleSprite, 11);
    titleSprite->runAction(engine::sequence({
        engine::moveTo(1.5, GetPosition({690, 520})),
        engine::moveTo(0.5, GetPosition({690, 540})),
        engine::moveTo(0.5, GetPosition({690, 520})),
    }));

    characterSprite = engine::Sprite::create(kCharacterImage);
    characterSprite->setPosition(GetPositionMin({210, 310}));
    characterSprite->setScale(scaleMin);
    addChild(characterSprite, 1);

    playButton = engine::ImageButton::create(kPlayImage, kPlayImage, [this](engine::ImageButton& b) { OnPlay(b); });
    soundButton =
        engine::ImageButton::create(kSoundOnImage, kSoundOnImage, [this](engine::ImageButton& b) { OnSound(b); });
    playButton->setScale(scaleMin);
    soundButton->setScale(scaleMin);
    playButton->setPosition(GetPosition({500, 150}));
    PlaceAtCorner(soundButton, {70, 705});
    creditsButton =
        engine::ImageButton::create(kCreditsImage, kCreditsImage, [this](engine::ImageButton& b) { OnCredits(b); });
    creditsButton->setScale(scaleMin);
    PlaceAtCorner(creditsButton, kCreditsPoint);
    buttonMenu = engine::ButtonMenu::create({playButton, soundButton, creditsButton});
    // Only a game in progress has a new-game button: a first visit looks as it always did.
    if (AutoSave::HasGameInProgress()) {
        newGameButton =
            engine::ImageButton::create(kNewGameImage, kNewGameImage, [this](engine::ImageButton& b) { OnNewGame(b); });
        newGameButton->setScale(scaleMin);
        newGameButton->setPosition(GetPosition(kNewGamePoint));
        buttonMenu->addButton(newGameButton);
    }
    buttonMenu->setPosition({0, 0});
    addChild(buttonMenu, INT_MAX);
    AddPictureWords(*playButton);
    // The gear beside the credits, the size of the round buttons there.
    optionsLayer = OptionsLayer::create(AtCorner(kOptionsPoint), scaleMin * kRoundButtonSide / kGearSide);
    if (optionsLayer) addChild(optionsLayer, INT_MAX);
    if (newGameButton) AddPictureWords(*newGameButton);

    // Less motion: the play button stands still and no stars burst.
    const bool moving = !ReduceMotion();
    const float narrow = static_cast<float>(0.9 * static_cast<double>(scaleMin));
    if (moving)
        playButton->runAction(engine::repeatForever(engine::sequence({
            engine::delay(0.5),
            engine::scaleTo(0.7, narrow, scaleMin),
            engine::scaleTo(0.7, scaleMin, narrow),
            engine::scaleTo(0.7, narrow, scaleMin),
        })));

    SoundCheck();
    Update_Ads();

    if (moving) {
        ShiningEffect();
        schedule(
            "ShiningEffect", [this](float) { ShiningEffect(); }, 3.0);
    }

    // Play leads to the room the game goes on in (the first one once the game is over).
    e.textures().decodeAheadOf(SceneManager::PicturesOfRoom(Index_Replay == 1 ? "LeftRoom" : AutoSave::ResumeRoom()));

    TouchEnable(false);
    playButton->setEnabled(false);
    soundButton->setEnabled(false);
    creditsButton->setEnabled(false);
    if (newGameButton) newGameButton->setEnabled(false);
    scheduleOnce(
        "TrueAll", [this](float) { TrueAll(); }, 2.0);
    return true;
}

std::vector<std::string> MainMenu::Pictures() { return {kBackgroundImage, kTitleImage, kCharacterImage, kPlayImage}; }

void MainMenu::SoundCheck() {
    engine::AudioEngine& audio = engine::Engine::get().audio();
    if (engine::Engine::get().store().getBool(kKeySoundOn)) {
        if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(kMusicTrack, true);
        soundButton->setNormalImage(engine::Sprite::create(kSoundOnImage));
        soundButton->setPressedImage(engine::Sprite::create(kSoundOnImage));
    } else {
        soundButton->setNormalImage(engine::Sprite::create(kSoundOffImage));
        soundButton->setPressedImage(engine::Sprite::create(kSoundOffImage));
        // Loaded and paused, so that turning the sound on has a track to resume.
        audio.playBackgroundMusic(kMusicTrack, true);
        audio.pauseBackgroundMusic();
    }
    ApplyVolumes();
}

// ToggleSound's result is the new state. Only the picture is set here; SoundCheck is not run
// again, so the track isn't started over.
void MainMenu::OnSound(engine::ImageButton&) {
    const char* image = ToggleSound() ? kSoundOnImage : kSoundOffImage;
    soundButton->setNormalImage(engine::Sprite::create(image));
    soundButton->setPressedImage(engine::Sprite::create(image));
}

bool MainMenu::OnKey(engine::Key key) {
    // The key works the button, so it keeps the button's two-second lock and its picture.
    if (key == engine::Key::M) {
        soundButton->tap();
        return true;
    }
    if (auto open = credits.lock(); open && key == engine::Key::Escape) {
        open->Close();
        return true;
    }
    return ScreenLayer::OnKey(key);
}

void MainMenu::OnPlay(engine::ImageButton&) {
    const std::string room = Index_Replay == 1 ? std::string(kFirstRoom) : std::string(AutoSave::ResumeRoom());
    LeaveWhenRoomIsIn(room, [] {
        InterfaceJNI::BannerHide();
        if (Index_Replay == 1) AutoSave::StartNewGame();
        PlayEffect(kSoundButton);
        SceneManager::OnRoom(AutoSave::ResumeRoom());
    });
}

void MainMenu::LeaveWhenRoomIsIn(const std::string& room, std::function<void()> leave) {
    engine::Engine& engine = engine::Engine::get();
    if (engine.screenFilesIn(room)) return leave();
    // The rooms are laid out from their pictures' sizes, so a room opens only once every picture
    // of it is here. The tap is taken meanwhile: nothing else leads away from this screen.
    playButton->setEnabled(false);
    if (newGameButton) newGameButton->setEnabled(false);
    if (confirmMenu) confirmMenu->setEnabled(false);
    std::weak_ptr<engine::Node> self = weak_from_this();
    engine.whenScreenFilesIn(
        room,
        [self, leave = std::move(leave)] {
            if (auto menu = self.lock(); menu && menu->isRunning()) leave();
        },
        false);
}

void MainMenu::OnNewGame(engine::ImageButton&) {
    PlayEffect(kSoundButton);
    // The question stands alone: nothing else on the screen answers until it is answered.
    playButton->setEnabled(false);
    soundButton->setEnabled(false);
    creditsButton->setEnabled(false);
    newGameButton->setEnabled(false);
    confirmPanel = engine::Sprite::create(kConfirmPanelImage);
    confirmPanel->setPosition(GetPosition(kConfirmPanelPoint));
    confirmPanel->setScale(scaleMin);
    addChild(confirmPanel, INT_MAX);
    confirmYesButton =
        engine::ImageButton::create(kYesImage, kYesImage, [this](engine::ImageButton& b) { OnConfirmNewGame(b); });
    confirmNoButton =
        engine::ImageButton::create(kNoImage, kNoImage, [this](engine::ImageButton& b) { OnCancelNewGame(b); });
    confirmYesButton->setScale(scaleMin);
    confirmNoButton->setScale(scaleMin);
    const engine::Vec2 centre = GetPosition(kConfirmPanelPoint);
    confirmYesButton->setPosition(centre + kYesOffset * scaleMin);
    confirmNoButton->setPosition(centre + kNoOffset * scaleMin);
    confirmMenu = engine::ButtonMenu::create({confirmYesButton, confirmNoButton});
    confirmMenu->setPosition({0, 0});
    addChild(confirmMenu, INT_MAX);
    for (engine::Node* picture :
         {static_cast<engine::Node*>(confirmPanel.get()), static_cast<engine::Node*>(confirmYesButton.get()),
          static_cast<engine::Node*>(confirmNoButton.get())})
        AddPictureWords(*picture);
}

void MainMenu::OnConfirmNewGame(engine::ImageButton&) {
    LeaveWhenRoomIsIn(std::string(kFirstRoom), [] {
        InterfaceJNI::BannerHide();
        AutoSave::StartNewGame();
        PlayEffect(kSoundButton);
        SceneManager::OnLeftRoom();
    });
}

void MainMenu::OnCancelNewGame(engine::ImageButton&) {
    PlayEffect(kSoundButton);
    confirmMenu->removeFromParent(true);
    confirmPanel->removeFromParent(true);
    confirmMenu.reset();
    confirmPanel.reset();
    confirmYesButton.reset();
    confirmNoButton.reset();
    playButton->setEnabled(true);
    soundButton->setEnabled(true);
    creditsButton->setEnabled(true);
    newGameButton->setEnabled(true);
}

void MainMenu::OnCredits(engine::ImageButton&) {
    if (!credits.expired()) return;
    // Its card and its fonts may still be on their way.
    engine::Engine& engine = engine::Engine::get();
    if (!engine.screenFilesIn(kCreditsScreen)) {
        std::weak_ptr<engine::Node> self = weak_from_this();
        engine.whenScreenFilesIn(kCreditsScreen, [self, this] {
            if (auto menu = self.lock(); menu && menu->isRunning()) OnCredits(*creditsButton);
        });
        return;
    }
    PlayEffect(kSoundButton);
    auto layer = CreditsLayer::create();
    if (!layer) return;
    credits = layer;
    addChild(layer, INT_MAX);
}

void MainMenu::Update_Ads() {
    InterfaceJNI::BannerHide();
    InterfaceJNI::BannerShow_Footer();
}

// Adds a full set of hidden stars tagged from 1 up, then starts the timer that shows them. With
// fourteen stars the last lights at 2.1 seconds and is gone by 2.7, before the next batch at 3.
void MainMenu::ShiningEffect() {
    for (int k = 1; k <= kStarCount; ++k) {
        const Star& star = kStars[k - 1];
        auto sprite = engine::Sprite::create(kStarImage);
        addChild(sprite, kStarZOrder, k);
        sprite->setPosition(GetPosition(star.point));
        sprite->setVisible(false);
        sprite->setScale(0.001f);
        sprite->runAction(engine::repeatForever(engine::rotateBy(star.turnPeriod, 45)));
    }
    schedule(
        "ScaleEffect", [this](float) { ScaleEffect(); }, 0.15);
}

void MainMenu::ScaleEffect() {
    if (++shineStep > kStarCount) {
        unschedule("ScaleEffect");
        shineStep = 0;
    }
    const float target = scaleMin;
    for (const auto& child : children()) {
        if (child->tag() != shineStep || child->zOrder() != kStarZOrder) continue;
        child->setVisible(true);
        child->runAction(engine::sequence({
            engine::scaleTo(0.25, target),
            engine::delay(0.1),
            engine::scaleTo(0.25, 0),
            engine::removeSelf(),
        }));
        return;
    }
}

bool MainMenu::AtRest() const {
    const engine::Engine& e = engine::Engine::get();
    std::size_t decoration = titleSprite ? e.endingActionCount(*titleSprite) : 0;
    for (const auto& child : children())
        if (child->zOrder() == kStarZOrder) decoration += e.endingActionCount(*child);
    return e.endingActionCount() == decoration;
}

void MainMenu::OnRelayout(engine::Vec2) {
    if (auto open = credits.lock()) open->Refit(shownWindow());
    const WindowMapping now = WindowMapping::For(shownWindow());
    if (optionsLayer)
        optionsLayer->Refit(shownWindow(), now.Corner(kOptionsPoint), now.scale * kRoundButtonSide / kGearSide);
}

void MainMenu::TouchEnable(bool enabled) { touchListener->setEnabled(enabled); }

void MainMenu::TrueAll() {
    TouchEnable(true);
    playButton->setEnabled(true);
    soundButton->setEnabled(true);
    creditsButton->setEnabled(true);
    if (newGameButton) newGameButton->setEnabled(true);
}

// Needs a non-empty list, as the first touch is read unchecked. The stored point is in this node's
// space, while the log shows the touch's own location.
void MainMenu::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch& touch = *touches.front();
    touchPoint = convertTouchToNodeSpace(touch);
    engine::log("X=%f ,Y=%f", touch.location.x, touch.location.y);
}

void MainMenu::onTouchesMoved(const engine::TouchList& touches) { (void)convertTouchToNodeSpace(*touches.front()); }

void MainMenu::onTouchesEnded(const engine::TouchList& touches) { (void)convertTouchToNodeSpace(*touches.front()); }

} // namespace game
