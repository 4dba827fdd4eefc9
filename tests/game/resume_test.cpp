// A restored game can always be finished. The whole-game walkthrough and random play are played
// while every state the game would save is collected; then each one is written as the save file,
// the game is started again from it as a new process would be, and the walkthrough finishes it.
// Nothing the save held may be lost on the way back, except a scene that was cut off, which is
// played again from its start.
#include "game_fixture.h"
#include "headless_host.h"
#include "monkey.h"
#include "walkthrough.h"

#include "app/autosave.h"
#include "app/progress.h"
#include "app/saved_game.h"

#include <engine/engine.h>

#include <fstream>
#include <random>
#include <set>

namespace {

using game::SavedGame;

// Runs frames on the headless platform and keeps every distinct state the game would save.
class CollectingHost : public quorvane::Host {
public:
    explicit CollectingHost(engine::HeadlessPlatform& platform) : inner_(platform) {}
    void stepFrame() override {
        inner_.stepFrame();
        const SavedGame now = game::CaptureGame(game::AutoSave::ResumeRoom());
        if (game::Index_Replay == 0 && !game::IsNewGame(now) && (saves.empty() || !(saves.back() == now)))
            saves.push_back(now);
    }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { inner_.inject(phase, id, p); }
    void pressKey(engine::Key key) override { inner_.pressKey(key); }
    bool screenshot(const std::string& path, std::string& error) override { return inner_.screenshot(path, error); }

    std::vector<SavedGame> saves;

private:
    quorvane::HeadlessHost inner_;
};

// Two saves that restore to the same game need only be finished once.
std::vector<SavedGame> Distinct(const std::vector<SavedGame>& saves) {
    std::set<std::pair<std::string_view, std::array<int, game::kSavedVariableCount>>> seen;
    std::vector<SavedGame> out;
    for (const SavedGame& s : saves) {
        game::RestoreGame(s);
        const SavedGame restored = game::CaptureGame(s.room);
        if (seen.emplace(restored.room, restored.values).second) out.push_back(s);
    }
    game::ResetAllProgress();
    return out;
}

class ResumeTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(walkthrough.load(QUORVANE_WHOLE_GAME_SCRIPT, error)) << error;
    }

    // Starts a new process from `save` and finishes the game from there.
    void FinishFrom(const SavedGame& save, const std::string& where) {
        SCOPED_TRACE(where + ":\n" + game::SerializeSavedGame(save));
        platform.reset();
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir / game::kSavedGameFile) << game::SerializeSavedGame(save);
        logLines.clear();
        Relaunch();
        for (const auto& line : logLines)
            ASSERT_EQ(line.find("saved game:"), std::string::npos) << line;
        for (std::size_t i = 0; i < game::kSavedVariables.size(); ++i) {
            const game::SavedVariable& v = game::kSavedVariables[i];
            const bool visitOnly =
                v.value == &game::IS_ALERTOPEN || v.value == &game::ObjectMove || v.value == &game::PetternShow;
            // The two scenes whose state lives only in their close-up start again: the panel's
            // screws, and the sliding of the balls.
            const bool ball = v.name.ends_with("Ball") && v.value != &game::Index_whiteRedBall;
            const bool cutOff = (v.value == &game::Index_Dismis && save.values[i] == 2 && *v.value == 1) ||
                                (ball && save.values[i] == 3 && *v.value == 2 && game::Index_Hammer == 0);
            if (!visitOnly) {
                ASSERT_TRUE(*v.value == save.values[i] || cutOff) << v.name << " was lost";
            }
        }
        CollectingHost host(*platform);
        std::string error;
        ASSERT_TRUE(walkthrough.finish(host, error)) << error;
        ++finished;
    }

    quorvane::Walkthrough walkthrough;
    int finished = 0;
};

TEST_F(ResumeTest, FromEverySaveOfTheWalkthrough) {
    Launch({1024, 768}, /*fresh=*/true);
    CollectingHost host(*platform);
    std::string error;
    ASSERT_TRUE(walkthrough.finish(host, error)) << error;
    const std::vector<SavedGame> saves = Distinct(host.saves);
    ASSERT_GT(saves.size(), 40u) << "the walkthrough passes through many saves";
    for (std::size_t i = 0; i < saves.size(); ++i) {
        FinishFrom(saves[i], "save " + std::to_string(i + 1) + " of " + std::to_string(saves.size()));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(finished, static_cast<int>(saves.size()));
}

TEST_F(ResumeTest, FromRandomMomentsOfRandomPlay) {
    struct Run {
        std::uint64_t seed;
        std::size_t warmupVisits;
    };
    for (const Run run : {Run{.seed = 11, .warmupVisits = 0}, Run{.seed = 12, .warmupVisits = 10},
                          Run{.seed = 13, .warmupVisits = 20}}) {
        Launch({1024, 768}, /*fresh=*/true);
        CollectingHost host(*platform);
        const quorvane::MonkeyResult result = quorvane::RunMonkey(host, 1500, run.seed, &walkthrough, run.warmupVisits);
        ASSERT_TRUE(result.ok) << result.message;
        const std::vector<SavedGame> saves = host.saves;
        ASSERT_FALSE(saves.empty());
        std::mt19937_64 pick(run.seed);
        for (int i = 0; i < 6; ++i) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, saves.size() - 1)(pick);
            FinishFrom(saves[at], "seed " + std::to_string(run.seed) + ", save " + std::to_string(at + 1) + " of " +
                                      std::to_string(saves.size()));
            if (HasFatalFailure()) return;
        }
        platform.reset();
    }
}

} // namespace
