// The quorvane executable: the desktop game, or a scripted run with or without a window.
#include "app/game_app.h"
#include "closeup/closeup_table.h"
#include "echo.h"
#include "file_storage.h"
#include "headless_host.h"
#include "monkey.h"
#include "options.h"
#include "script_runner.h"
#include "stop_signal.h"
#include "walkthrough.h"

#if QUORVANE_HAVE_SDL
#include "desktop_host.h"
#include "sdl_data_folder.h"
#endif

#include <engine/call_record.h>
#include <engine/engine.h>
#include <engine/log.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

int runScript(quorvane::Host& host, const std::string& script) {
    std::string error;
    const int fd = quorvane::OpenScript(script, error);
    if (fd < 0) {
        std::cerr << "quorvane: cannot open script \"" << quorvane::EchoText(script) << "\": " << error << "\n";
        return quorvane::ScriptRunner::kBadScript;
    }
    quorvane::ScriptRunner runner(host, std::cout, std::cerr);
    quorvane::LineReader reader(fd);
    const int status = runner.run(reader);
    if (fd != STDIN_FILENO) ::close(fd);
    return status;
}

// A run stopped by a signal ends as the shell expects of one (128 + the signal), once the
// settings are written.
int stoppedStatus(int status) {
    const int signal = quorvane::StopSignal();
    if (signal == 0) return status;
    std::cerr << "quorvane: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << "; settings written\n";
    return 128 + signal;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = quorvane::ParseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "quorvane: " << error << "\n" << quorvane::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << quorvane::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << quorvane::VersionLine();
        return 0;
    }
    engine::setDebugLogEnabled(options->debugLog);
    std::string assets = options->assets.empty() ? quorvane::DefaultAssetDirectory() : options->assets;
    // Without its pictures the game is magenta squares that no one can play: one clear message
    // instead of a warning for every picture of every screen.
    if (std::string problem = quorvane::DescribeMissingPack(assets); !problem.empty()) {
        std::cerr << "quorvane: " << problem << "; give the pack's folder with --assets DIR\n";
        return 1;
    }
    std::string data = options->data;
    if (data.empty()) {
        engine::FileStorage::DefaultDirectory where = engine::FileStorage::defaultDirectory();
#if QUORVANE_HAVE_SDL
        where = engine::ChooseDataFolder(std::move(where));
#endif
        if (!where.note.empty()) std::cerr << "quorvane: " << where.note << "\n";
        data = where.path;
    } else if (data.front() != '/') {
        // A relative folder would move with the working folder; it is pinned now, and said so.
        std::error_code ec;
        data = std::filesystem::absolute(data, ec).lexically_normal().string();
        std::cerr << "quorvane: --data is relative; settings are kept in " << data << "\n";
    }

    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(assets);
    game::GameApp app(options->fresh);

    if (options->headless) {
        // A stop signal ends every headless run between two events, with what was played saved.
        quorvane::CatchStopSignals();
        engine::HeadlessPlatform platform(data, options->window);
        platform.install();
        e.setAssetDirectory(assets);
        e.launch(app);
        quorvane::HeadlessHost host(platform);
        int status = 0;
        quorvane::Walkthrough walkthrough;
        if (!options->walkthrough.empty()) {
            std::string loadError;
            if (!walkthrough.load(options->walkthrough, loadError)) {
                std::cerr << "quorvane: " << loadError << "\n";
                return 2;
            }
        }
        if (options->monkeyEvents > 0) {
            quorvane::MonkeyResult result = quorvane::RunMonkey(
                host, options->monkeyEvents, options->seed, options->walkthrough.empty() ? nullptr : &walkthrough,
                static_cast<std::size_t>(options->warmupVisits), options->finishByHints);
            if (!result.ok)
                std::cerr << result.message << "\n";
            else if (result.stopSignal != 0)
                std::cout << "monkey: seed " << options->seed << ", stopped after " << result.eventsRun
                          << " events, every invariant held until then\n";
            else
                std::cout << "monkey: seed " << options->seed << ", " << result.eventsRun
                          << " events, every invariant held; " << result.closeupsOpened << " of "
                          << game::CloseUps().size() << " close-ups opened, " << result.itemsFound << " of "
                          << game::kItemCount << " items found" << (result.finished ? "; then finished the game" : "")
                          << "\n";
            status = result.ok ? 0 : 1;
        } else if (!options->walkthrough.empty()) {
            std::string finishError;
            // One line a visit, flushed, so that whoever watches knows how far the game got.
            const bool finished = walkthrough.finish(host, finishError, [](const quorvane::Visit& v) {
                std::cout << "walkthrough: visit at line " << v.line << (v.endsTheGame ? ", the last" : "")
                          << std::endl;
            });
            if (finished)
                std::cout << "walkthrough: finished the game\n";
            else if (quorvane::StopSignal() == 0)
                std::cerr << "quorvane: the game cannot be finished: " << finishError << "\n";
            status = finished || quorvane::StopSignal() != 0 ? 0 : 1;
        } else {
            status = runScript(host, options->script);
        }
        e.shutdown();
        return stoppedStatus(status);
    }

#if QUORVANE_HAVE_SDL
    engine::SdlOptions sdl;
    sdl.window = options->window;
    sdl.fullscreen = options->fullscreen;
    sdl.dataDirectory = data;
    // A script drives the background and foreground itself.
    sdl.followWindowFocus = options->script.empty();
    std::string sdlError;
    auto platform = engine::SdlPlatform::create(sdl, sdlError);
    if (!platform) {
        std::cerr << "quorvane: cannot open a window (" << sdlError << "); without a display, use "
                  << "--headless --script FILE\n";
        return 1;
    }
    platform->install();
    // A scripted run reports what is heard and sent (`events`) with a window as without one.
    engine::CallRecord::get().setEnabled(!options->script.empty());
    e.launch(app);
    int status = 0;
    if (!options->script.empty()) {
        quorvane::DesktopHost host(*platform);
        quorvane::CatchStopSignals();
        status = runScript(host, options->script);
        platform.reset(); // shuts the engine down: the settings are written
        return stoppedStatus(status);
    } else {
        while (platform->runFrame(e)) {
        }
    }
    return status;
#else
    std::cerr << "quorvane: this build has no desktop window (SDL2 was not found); run with --headless\n";
    return 1;
#endif
}
