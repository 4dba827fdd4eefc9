// The end of the game, in the exit door's close-up: the yellow key turns, the door opens, the end
// panel grows with its replay and more-games buttons, five figures dance and pieces keep falling
// from the top of the screen until the player leaves. Nothing here ends by itself.
#include "closeup/ring_alert.h"

#include "app/sounds.h"

#include <engine/actions.h>
#include <engine/animation.h>
#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kFigureZOrder = 50;
constexpr int kPieceZOrder = 110;
constexpr engine::Vec2 kFigurePoints[] = {{235, 589}, {511, 314}, {732, 525}, {250, 205}, {705, 220}};
constexpr double kFigureFrameSeconds = 0.19;
constexpr double kBatchSeconds = 1.5;
constexpr float kLandingY = 100;

struct FallingPiece {
    const char* image;
    int tag;
    engine::Vec2 start; // design point
    double spinSeconds; // per 45 degrees
    float targetX;      // design x where it lands
    double fallSeconds;
    bool hidden;
};

constexpr FallingPiece kPieces[] = {
    {"b0.png", 100, {250, 880}, 0.15, 300, 5, false}, {"b0.png", 20, {300, 880}, 0.15, 350, 6, false},
    {"b1.png", 30, {350, 880}, 0.15, 400, 3, false},  {"b1.png", 40, {400, 880}, 0.15, 450, 3, false},
    {"b2.png", 50, {450, 880}, 0.15, 500, 4, false},  {"b2.png", 50, {500, 880}, 0.15, 550, 5, false},
    {"b3.png", 50, {550, 880}, 0.2, 600, 6, false},   {"b3.png", 50, {600, 880}, 0.15, 650, 7, false},
    {"b4.png", 50, {650, 880}, 0.15, 700, 7, false},  {"b4.png", 50, {700, 880}, 0.2, 750, 6, false},
    {"b5.png", 50, {750, 880}, 0.2, 800, 5, false},   {"b5.png", 50, {250, 710}, 0.2, 300, 4, false},
    {"b6.png", 50, {300, 710}, 0.2, 350, 3, false},   {"b6.png", 50, {350, 710}, 0.2, 400, 4, false},
    {"b7.png", 50, {400, 710}, 0.2, 450, 5, false},   {"b7.png", 50, {450, 710}, 0.2, 500, 6, false},
    {"b8.png", 50, {500, 710}, 0.2, 550, 7, true},    {"b8.png", 50, {550, 710}, 0.2, 600, 7, false},
    {"b9.png", 50, {600, 710}, 0.2, 650, 6, false},   {"b9.png", 50, {650, 710}, 0.2, 700, 5, false},
    {"b11.png", 50, {700, 710}, 0.2, 750, 4, false},  {"b11.png", 50, {750, 710}, 0.2, 800, 7, false},
    {"b12.png", 50, {310, 710}, 0.2, 360, 6, false},  {"b12.png", 50, {330, 710}, 0.2, 380, 5, false},
};

// "image 408.png" down by two to "image 354.png", then "image 351.png".
std::vector<std::string> FigureFrames() {
    std::vector<std::string> frames;
    for (int n = 408; n >= 354; n -= 2)
        frames.push_back("image " + std::to_string(n) + ".png");
    frames.push_back("image 351.png");
    return frames;
}

} // namespace

// The key turn.
void RingAlert::UpdateExitDoor() {
    engine::Sprite& key = icon(Item::YellowKey);
    key.setPicture("Key_Yellow_1_2-ipad.png");
    key.runAction(engine::rotateBy(0.8, 360));
    ScheduleStep("LastAnimation", &RingAlert::LastAnimation, 0.9);
}

void RingAlert::LastAnimation() {
    // The close-up's own touch stays off from here; the panel's buttons still answer.
    TouchEnable(false);
    icon(Item::YellowKey).setVisible(false);
    mainObjectSprite->setPicture("Exit_Door_1_1-ipad.png");
    for (const auto& button : {replayButton, moreGamesButton})
        button->runAction(engine::sequence({engine::delay(1), engine::scaleTo(0.9, scaleMin)}));
    gameOverPanel->runAction(engine::scaleTo(0.8, scaleMin));
    replayButton->setVisible(true);
    moreGamesButton->setVisible(true);
    ScheduleStep("LastAnimationPlist", &RingAlert::LastAnimationPlist, 1.0);
}

void RingAlert::LastAnimationPlist() {
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundExcellent);
    std::vector<SpritePtr> figures;
    for (engine::Vec2 p : kFigurePoints) {
        auto figure = engine::Sprite::create("image 408.png");
        figure->setPosition(GetPosition(p));
        figure->setScale(static_cast<float>(scaleMin * 1.5));
        addChild(figure, kFigureZOrder);
        figures.push_back(std::move(figure));
    }
    auto dance = engine::Animation::create(FigureFrames(), kFigureFrameSeconds);
    engine::Engine::get().animations().add("animation1", dance);
    for (const SpritePtr& figure : figures)
        figure->runAction(engine::repeatForever(engine::animate(dance)));
    schedule(
        "AnimationLastTukda", [this](float) { AnimationLastTukda(); }, kBatchSeconds);
}

// One batch of falling pieces; each removes itself when it lands.
void RingAlert::AnimationLastTukda() {
    for (const FallingPiece& p : kPieces) {
        auto piece = engine::Sprite::create(p.image);
        addChild(piece, kPieceZOrder, p.tag);
        piece->setPosition(GetPosition(p.start));
        piece->setScale(static_cast<float>(scaleMin * 1.5));
        piece->runAction(engine::repeatForever(engine::rotateBy(p.spinSeconds, 45)));
        if (p.hidden) piece->setVisible(false);
        piece->runAction(engine::sequence({
            engine::moveTo(p.fallSeconds, {scaleX * p.targetX, scaleY * kLandingY}),
            engine::removeSelf(),
        }));
    }
}

} // namespace game
