// The steady frame loop of an idle screen allocates nothing: every allocation is counted here.
#include "engine_fixture.h"

#include "engine/actions.h"
#include "engine/button.h"
#include "engine/sprite.h"
#include "engine/touch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

class AllocationTest : public enginetest::EngineTest {};

TEST_F(AllocationTest, AnIdleScreenAllocatesNothingPerFrame) {
    // A screen like the rooms: a background, a pulsing button, spinning stars, a per-frame check.
    auto layer = std::make_shared<Layer>();
    scene->addChild(layer);
    auto background = Sprite::create(enginetest::writePicture(dir, "bg.png", 64, 48));
    layer->addChild(background);
    auto button =
        ImageButton::create(enginetest::writePicture(dir, "play.png", 16, 16), "play.png", [](ImageButton&) {});
    auto menu = ButtonMenu::create({button});
    layer->addChild(menu, 10);
    button->runAction(repeatForever(sequence({delay(0.5), scaleTo(0.7, 0.9f, 1.0f), scaleTo(0.7, 1.0f, 0.9f)})));
    for (int i = 0; i < 14; ++i) {
        auto star = Sprite::create("bg.png");
        layer->addChild(star, 110, i + 1);
        star->runAction(repeatForever(rotateBy(0.15, 45)));
    }
    int checks = 0;
    layer->schedule(
        "CheckIcons", [&](float) { background->setVisible(++checks % 2 == 0); }, 0.001);
    auto listener = TouchListener::create();
    listener->onBegan = [](const TouchList&) {};
    engine().addTouchListener(listener, layer.get());

    frames(120); // warm up: first frames may grow internal lists
    long before = g_allocations.load();
    frames(600);
    long perTenSeconds = g_allocations.load() - before;
    RecordProperty("allocations_in_600_frames", static_cast<int>(perTenSeconds));
    EXPECT_EQ(perTenSeconds, 0);
    EXPECT_EQ(checks, 720);
}

} // namespace
