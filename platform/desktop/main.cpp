// The quorvane executable: the desktop game, or a scripted run with or without a window.
#include "app/game_app.h"
#include "file_storage.h"
#include "headless_platform.h"
#include "options.h"
#include "script_runner.h"

#include <engine/engine.h>
#include <engine/log.h>

#include <fstream>
#include <iostream>
#include <memory>

namespace {

class HeadlessHost : public quorvane::Host {
public:
    explicit HeadlessHost(engine::HeadlessPlatform& platform) : platform_(platform) {}
    void stepFrame() override { platform_.stepFrames(1); }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { platform_.window().inject(phase, id, p); }
    bool screenshot(const std::string&, std::string& error) override {
        error = "the headless backend draws nothing; run without --headless to take screenshots";
        return false;
    }

private:
    engine::HeadlessPlatform& platform_;
};

int runScript(quorvane::Host& host, const std::string& script) {
    quorvane::ScriptRunner runner(host, std::cout, std::cerr);
    if (script == "-") return runner.run(std::cin);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "quorvane: cannot open script \"" << script << "\"\n";
        return quorvane::ScriptRunner::kBadScript;
    }
    return runner.run(in);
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
    engine::setDebugLogEnabled(options->debugLog);
    std::string assets = options->assets.empty() ? quorvane::DefaultAssetDirectory() : options->assets;
    std::string data = options->data.empty() ? engine::FileStorage::defaultDirectory() : options->data;

    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(assets);
    game::GameApp app;

    if (options->headless) {
        engine::HeadlessPlatform platform(data, options->window);
        platform.install();
        e.setAssetDirectory(assets);
        e.launch(app);
        HeadlessHost host(platform);
        int status = runScript(host, options->script);
        e.shutdown();
        return status;
    }

    std::cerr << "quorvane: this build has no desktop window yet; run with --headless --script FILE\n";
    return 1;
}
