// The game killed outright (SIGKILL) at random moments while the whole game is played, and started
// again on the same data folder each time: the save it finds is always whole, nothing it had
// already saved is lost, and the game can be finished from every one of those moments.
#include "walkthrough.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A running quorvane with its standard input and output on pipes and its errors in a file.
class Game {
public:
    Game(const std::vector<std::string>& extra, const fs::path& errors) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        std::vector<std::string> args = {QUORVANE_EXE, "--headless", "--assets", QUORVANE_ASSET_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(err, 2);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Game() {
        if (pid_ > 0 && !reaped_) kill();
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0) ::close(output_);
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void send(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
            if (n <= 0) return; // the game is gone
            done += static_cast<std::size_t>(n);
        }
    }
    // The next line of standard output, or nothing when the game ends first.
    std::optional<std::string> line() {
        for (;;) {
            if (auto at = buffer_.find('\n'); at != std::string::npos) {
                std::string l = buffer_.substr(0, at);
                buffer_.erase(0, at + 1);
                return l;
            }
            char chunk[4096];
            const ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }
    // The exit status, or -1 when a signal ended it.
    int wait() {
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Waits until it ends by itself or `limit` passes; true when it ended.
    bool endsWithin(std::chrono::microseconds limit, int& status) {
        const auto until = Clock::now() + limit;
        for (;;) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                reaped_ = true;
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                return true;
            }
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int input_ = -1, output_ = -1;
    std::string buffer_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The saved variables of a progress.txt, by name; empty when there is no file.
std::map<std::string, int> SavedValues(const fs::path& file) {
    std::map<std::string, int> values;
    std::istringstream in(ReadFile(file));
    std::string word, name;
    int value = 0;
    while (in >> word) {
        if (word == "int" && in >> name >> value) values[name] = value;
    }
    return values;
}

// The value of `name` in a `state` line.
int StateValue(const std::string& state, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = state.find(key);
    return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + key.size());
}

// Whether `name` went back from `before` to `after` in a way a restart does not allow. What lasts one
// visit may go back, and so may the two scenes that start again: the panel's screws (the
// screwdriver back in the bar) and the sliding balls (back in their sockets).
bool Lost(const std::string& name, int before, int after) {
    if (after >= before) return false;
    if (name == "IS_ALERTOPEN" || name == "ObjectMove" || name == "PetternShow" || name == "AlertIndex") return false;
    if (name == "Index_Dismis" && before == 2 && after == 1) return false;
    const bool ball = name.ends_with("Ball") && name != "Index_whiteRedBall";
    return !(ball && before == 3 && after == 2);
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorvane-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        errors = dir / "errors.txt";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path save() const { return dir / "data" / "progress.txt"; }

    // The next start must find a whole save: no warning, nothing set aside.
    void ExpectNothingSetAside() {
        EXPECT_EQ(ReadFile(errors).find("saved game:"), std::string::npos) << ReadFile(errors);
        EXPECT_FALSE(fs::exists(dir / "data" / "progress.txt.corrupt"));
    }

    // A copy of the data folder as the kill left it is finished to the end.
    void ExpectFinishableFrom(const std::string& moment) {
        SCOPED_TRACE(moment);
        const fs::path copy = dir / "copy";
        fs::remove_all(copy);
        fs::copy(dir / "data", copy, fs::copy_options::recursive);
        Game game({"--data", copy.string(), "--walkthrough", QUORVANE_WALKTHROUGH}, errors);
        ASSERT_TRUE(game.started());
        std::string last;
        while (auto l = game.line())
            last = *l;
        EXPECT_EQ(last, "walkthrough: finished the game") << ReadFile(errors);
        EXPECT_EQ(game.wait(), 0);
        EXPECT_FALSE(fs::exists(copy / "progress.txt")) << "finishing clears the save";
    }

    fs::path dir, errors;
};

TEST_F(KillTest, KilledAtRandomMomentsOfTheWholeGameItResumesAndFinishesEveryTime) {
    std::mt19937_64 random(20261223);

    // First the walkthrough itself, line by line: at a random check, wait until the save on disk
    // holds what the game reported, then let it play on a little and kill it.
    std::ifstream source(QUORVANE_WALKTHROUGH);
    ASSERT_TRUE(source);
    std::vector<quorvane::WalkthroughCheck> checks;
    std::istringstream script(quorvane::WalkthroughAsScript(source, &checks));
    const std::size_t killAfter =
        std::uniform_int_distribution<std::size_t>(checks.size() / 4, checks.size() * 3 / 4)(random);
    std::string reported;
    {
        Game game({"--data", (dir / "data").string(), "--script", "-"}, errors);
        ASSERT_TRUE(game.started());
        std::size_t states = 0;
        for (std::string line; std::getline(script, line) && states <= killAfter;) {
            game.send(line + "\n");
            if (line != "state") continue;
            const std::optional<std::string> state = game.line();
            ASSERT_TRUE(state) << ReadFile(errors);
            reported = *state;
            ++states;
        }
        // Saves are written off the frame thread, soon after the change.
        const auto patience = Clock::now() + std::chrono::seconds(10);
        auto onDisk = [&] {
            const auto saved = SavedValues(save());
            for (const auto& [name, value] : saved)
                if (StateValue(reported, name) != value) return false;
            return !saved.empty();
        };
        while (!onDisk() && Clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(onDisk()) << "the save never caught up with " << reported;
        game.send("wait 1\ntap 512 384\nwait 1\ntap 900 146\nwait 2\n");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        game.kill();
    }
    ExpectNothingSetAside();
    std::map<std::string, int> before = SavedValues(save());
    for (const auto& [name, value] : before)
        EXPECT_FALSE(Lost(name, StateValue(reported, name), value)) << name << " was lost";
    ExpectFinishableFrom("killed during the scripted walkthrough at check " + std::to_string(killAfter));

    // Then the game finishes itself from wherever it is, killed again and again at random moments.
    // A run that gets to the end starts the next one on a new game, with shorter lives, until the
    // game has been killed often enough; the last run finishes it.
    constexpr int kKills = 12;
    int kills = 1, longestLife = 30'000;
    bool finished = false;
    for (int life = 1; life <= 100 && (kills < kKills || !finished); ++life) {
        const std::string moment = "life " + std::to_string(life);
        SCOPED_TRACE(moment);
        Game game({"--data", (dir / "data").string(), "--walkthrough", QUORVANE_WALKTHROUGH}, errors);
        ASSERT_TRUE(game.started());
        int status = 0;
        const auto lifetime = std::chrono::microseconds(std::uniform_int_distribution<int>(1'000, longestLife)(random));
        if (kills >= kKills || game.endsWithin(lifetime, status)) {
            if (kills >= kKills) status = game.wait();
            EXPECT_EQ(status, 0) << ReadFile(errors);
            EXPECT_FALSE(fs::exists(save())) << "finishing clears the save";
            finished = true;
            before.clear();
            longestLife = std::max(2'000, longestLife * 2 / 3);
            continue;
        }
        game.kill();
        ++kills;
        finished = false;
        ExpectNothingSetAside();
        std::string lastLine;
        while (auto l = game.line())
            lastLine = *l;
        const std::map<std::string, int> after = SavedValues(save());
        if (after.empty()) {
            // Nothing saved yet, or killed between the replay, which clears the save, and the end
            // of the process.
            ASSERT_TRUE(before.empty() || lastLine.ends_with(", the last") ||
                        lastLine == "walkthrough: finished the game")
                << "a game under way lost its save (the last line: \"" << lastLine << "\")";
            finished = !before.empty();
            before.clear();
            continue;
        }
        for (const auto& [name, value] : before)
            EXPECT_FALSE(Lost(name, value, after.at(name))) << name << " was lost";
        before = after;
        ExpectFinishableFrom(moment);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(fs::exists(save())) << "finishing clears the save";
    ExpectNothingSetAside();
    RecordProperty("kills", kills);
}

// SIGTERM and SIGINT end random play and the finishing after it between two events, as they end
// a scripted run: the status a shell expects of a stopped program, the settings and the game saved
// whole, and the next start resumes from there.
TEST_F(KillTest, AStopSignalEndsRandomPlayAndItsFinishingWithWhatWasPlayedSaved) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int signal;
    };
    const Case cases[] = {
        {"random play",
         {"--monkey", "1000000000", "--seed", "3", "--warmup", "12", "--walkthrough", QUORVANE_WALKTHROUGH},
         SIGTERM},
        // A few random events, then the hint card followed from the title screen on: the signal
        // comes while the card is followed.
        {"random play finished by hints",
         {"--monkey", "3", "--seed", "4", "--walkthrough", QUORVANE_WALKTHROUGH, "--finish-by-hints"},
         SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "data");
        fs::remove(errors);
        std::vector<std::string> args = {"--data", (dir / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Game game(args, errors);
        ASSERT_TRUE(game.started());
        // Deep enough into the game that there is progress to save.
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (SavedValues(save())["Index_SkyBall"] == 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(SavedValues(save())["Index_SkyBall"], 0) << "no progress was saved: " << ReadFile(errors);
        ::kill(game.pid(), c.signal);
        int status = -1;
        if (!game.endsWithin(std::chrono::seconds(20), status)) {
            game.kill();
            FAIL() << "the run went on for twenty seconds after the signal";
        }
        EXPECT_EQ(status, 128 + c.signal) << ReadFile(errors);
        EXPECT_NE(ReadFile(errors).find(c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << ReadFile(errors);
        EXPECT_EQ(ReadFile(errors).find("cannot be finished"), std::string::npos) << ReadFile(errors);
        EXPECT_NE(ReadFile(dir / "data" / "settings.txt").find("int IsFirstAttttttt 1"), std::string::npos);
        const std::map<std::string, int> saved = SavedValues(save());
        EXPECT_GT(saved.size(), 20u) << ReadFile(save());
        ExpectNothingSetAside();
        ExpectFinishableFrom(c.what);
    }
}

} // namespace
