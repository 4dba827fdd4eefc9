// quorvane_asset_gen: writes every picture and sound of the pack, or a contact sheet of a written pack.
//
//   quorvane_asset_gen --out DIR                      draw and synthesise the whole pack into DIR
//   quorvane_asset_gen --contact-sheet FILE --pack DIR  one PNG of every picture in DIR, named and sized
//   quorvane_asset_gen --icons DIR                    the web page's favicon and install icons into DIR
//
// The output is the same, byte for byte, on every run: nothing depends on the clock, on the order in
// which the worker threads finish, or on random numbers other than our own seeded ones.
#include "app_icon.h"
#include "assets/asset_names.h"
#include "contact_sheet.h"
#include "painters.h"
#include "sound.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvane::assets;

namespace {

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// How each sound of the pack is made, and at what bit rate it is encoded.
struct SoundRecipe {
    std::function<Samples()> make;
    int kbps;
};

std::map<std::string, SoundRecipe, std::less<>> soundRecipes() {
    return {
        {"Thornvale BK Music.mp3", {backgroundMusic, 96}},
        {"BtnSound.mp3", {buttonClick, 96}},
        {"Trac.mp3", {trackTap, 96}},
        {"Drop.mp3", {dropInBar, 96}},
        {"SelectTool.mp3", {selectTool, 96}},
        {"Taskcompleted.mp3", {taskCompleted, 96}},
        {"LockNotYet.mp3", {lockNotYet, 96}},
        {"LockSoftNo.mp3", {lockSoftNo, 96}},
        {"superb1.mp3", {[] { return speak("Superb!"); }, 96}},
        {"fantastic1.mp3", {[] { return speak("Fantastic!"); }, 96}},
        {"excellent1.mp3", {[] { return speak("Excellent!"); }, 96}},
        {"welldone1.mp3", {[] { return speak("Well done!"); }, 96}},
        {"DoesNotFit.mp3", {doesNotFit, 96}},
    };
}

void makeOne(const AssetInfo& asset, const PainterSet& painters,
             const std::map<std::string, SoundRecipe, std::less<>>& sounds, const fs::path& dir) {
    const fs::path path = dir / std::string(asset.name);
    if (asset.kind == AssetKind::Mp3) {
        const auto recipe = sounds.find(asset.name);
        if (recipe == sounds.end()) throw std::runtime_error("no recipe for " + std::string(asset.name));
        writeFile(path, encodeMp3(recipe->second.make(), recipe->second.kbps));
        return;
    }
    const Painter* painter = painters.find(asset.name);
    if (!painter) throw std::runtime_error("no painter for " + std::string(asset.name));
    Canvas canvas(asset.width, asset.height);
    (*painter)(canvas);
    if (asset.kind == AssetKind::Jpg)
        canvas.writeJpg(path);
    else
        canvas.writePng(path);
}

int generate(const fs::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    fs::create_directories(dir);
    const PainterSet painters = allPainters();
    const auto sounds = soundRecipes();

    // Every painter must belong to a name of the table, so that no drawing is silently left unused.
    for (const auto& [name, painter] : painters.all())
        if (!findAsset(name)) throw std::runtime_error("painter for unknown file " + name);

    const auto assets = allAssets();
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::string firstError;
    auto worker = [&] {
        for (size_t i = next++; i < assets.size(); i = next++) {
            try {
                makeOne(assets[i], painters, sounds, dir);
            } catch (const std::exception& e) {
                std::lock_guard lock(errorLock);
                if (firstError.empty()) firstError = e.what();
            }
        }
    };
    const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    if (!firstError.empty()) {
        std::fprintf(stderr, "quorvane_asset_gen: %s\n", firstError.c_str());
        return 1;
    }

    uintmax_t bytes = 0;
    for (const AssetInfo& asset : assets)
        bytes += fs::file_size(dir / std::string(asset.name));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("quorvane_asset_gen: %zu files, %.1f MB in %s, %.2f s\n", assets.size(), bytes / 1e6,
                dir.string().c_str(), seconds);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: quorvane_asset_gen --out DIR\n"
                         "       quorvane_asset_gen --contact-sheet FILE --pack DIR\n"
                         "       quorvane_asset_gen --icons DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--out") return generate(args[1]);
        if (args.size() == 2 && args[0] == "--icons") return writeAppIcons(args[1]);
        if (args.size() == 4 && args[0] == "--contact-sheet" && args[2] == "--pack")
            return writeContactSheet(args[3], args[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane_asset_gen: %s\n", e.what());
        return 1;
    }
    return usage();
}
