// Whole processes of the game, weighed from outside: the peak resident memory of a whole scripted
// game. (Start-up is timed by first_frame, to the engine's first drawn frame: the scripted run's
// output comes before a new screen's first frame, which waits for its pictures.)
//
//   process_bench whole-game EXE ASSETS SCRIPT [--desktop]
//       plays SCRIPT, written in the whole-game notation (tap, tapu, tapc, button, bar, drag, wait, expect,
//       screen, closeup; design points, which are window points at 1024 by 768), through the
//       scripted run, headless or on the desktop backend offscreen, and reports the peak resident
//       memory of the process.
#include "bench_common.h"
#include "walkthrough.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
    std::vector<std::pair<double, std::string>> lines; // seconds since the start, and the line
    int status = -1;                                   // exit status, or -1 when it did not exit
    double peakResidentBytes = 0;
    std::string errors; // standard error
};

std::filesystem::path TempDirectory(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() / ("quorvane-bench-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs `args` with `input` on standard input and the desktop drawing offscreen, timestamping each
// line of standard output as it arrives.
std::optional<Outcome> Run(const std::vector<std::string>& args, const std::string& input,
                           const std::filesystem::path& errorFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : {in[0], in[1], out[0], out[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // The input goes in before the process starts, so that it never waits for us.
    const auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "process_bench: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        close(in[1]);
        close(out[0]);
        return std::nullopt;
    }
    // A script larger than the pipe is written on while the game reads it and answers.
    std::size_t written = 0;
    Outcome outcome;
    std::string partial;
    char buffer[4096];
    if (input.empty()) close(in[1]);
    // Until the game closes its output.
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        const bool writing = written < input.size();
        if (poll(fds, writing ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (writing && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in[1], input.data() + written, std::min<std::size_t>(input.size() - written, 4096));
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size(); // the game stopped reading
            if (written == input.size()) close(in[1]);
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            const double at = std::chrono::duration<double>(Clock::now() - start).count();
            partial.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
                outcome.lines.emplace_back(at, partial.substr(0, nl));
        }
    }
    if (written < input.size()) close(in[1]);
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakResidentBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    std::ifstream errors(errorFile);
    outcome.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return outcome;
}

// The renderer the desktop backend picks here, from its debug line; "?" when it did not say.
std::string RendererName(const std::string& exe, const std::string& assets, const std::filesystem::path& dir) {
    std::vector<std::string> args = {exe,        "--debug-log",
                                     "--window", "1024x768",
                                     "--assets", assets,
                                     "--data",   (dir / "renderer-data").string(),
                                     "--script", "-"};
    auto outcome = Run(args, "wait 0.0167\nquit\n", dir / "renderer.txt");
    if (!outcome) return "?";
    auto at = outcome->errors.find("renderer \"");
    if (at == std::string::npos) return "?";
    return outcome->errors.substr(at + 10, outcome->errors.find('"', at + 10) - at - 10);
}

int WholeGame(const std::string& exe, const std::string& assets, const std::string& scriptFile, bool desktop) {
    std::ifstream source(scriptFile);
    if (!source) {
        std::fprintf(stderr, "process_bench: cannot read %s\n", scriptFile.c_str());
        return 1;
    }
    std::vector<quorvane::WalkthroughCheck> walkthroughChecks;
    const std::string script = quorvane::WalkthroughAsScript(source, &walkthroughChecks);
    const int checks = static_cast<int>(walkthroughChecks.size());
    const auto dir = TempDirectory("whole-game");
    std::vector<std::string> args = {
        exe, "--window", "1024x768", "--assets", assets, "--data", (dir / "data").string(), "--script", "-"};
    if (!desktop) args.insert(args.begin() + 1, "--headless");
    const std::string platform = desktop ? "desktop offscreen, " + RendererName(exe, assets, dir) : "headless";
    auto outcome = Run(args, script, dir / "stderr.txt");
    std::filesystem::remove_all(dir);
    if (!outcome) return 1;
    const bool complete = outcome->status == 0 && static_cast<int>(outcome->lines.size()) == checks;
    const std::string name = std::filesystem::path(scriptFile).filename().string();
    bench::PrintRow("memory whole game",
                    bench::Format("peak resident, %s, %s%s", platform.c_str(), name.c_str(),
                                  complete ? "" : " (the run did not finish)"),
                    bench::Bytes(outcome->peakResidentBytes), "-", complete ? "-" : "no");
    return complete ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // A game that ends before reading all its script must not end this program with it.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc >= 5 && std::strcmp(argv[1], "whole-game") == 0)
        return WholeGame(argv[2], argv[3], argv[4], argc >= 6 && std::strcmp(argv[5], "--desktop") == 0);
    std::fprintf(stderr, "usage: process_bench whole-game EXE ASSETS SCRIPT [--desktop]\n");
    return 2;
}
