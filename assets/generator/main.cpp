// quorvane_asset_gen: writes every picture and sound of the pack, or a contact sheet of a written pack.
//
//   quorvane_asset_gen --out DIR --strings TABLES     draw and synthesise the whole pack into DIR,
//                                                     the spoken praise in every language of TABLES
//   quorvane_asset_gen --contact-sheet FILE --pack DIR  one PNG of every picture in DIR, named and sized
//   quorvane_asset_gen --icons DIR                    the web page's favicon and install icons into DIR
//   quorvane_asset_gen --screens-sheet FILE TITLE PNG...  one PNG of the game's screenshots, named
//
// Every picture is drawn at each density of kDensities: at 1 into DIR itself, at 2 into DIR/2x under
// the same name, with twice as many pixels each way, for windows that show the design enlarged.
//
// The output is the same, byte for byte, on every run: nothing depends on the clock, on the order in
// which the worker threads finish, or on random numbers other than our own seeded ones.
#include "app_icon.h"
#include "assets/asset_names.h"
#include "contact_sheet.h"
#include "painters.h"
#include "sound.h"

#include <languages.h>
#include <string_table.h>

#include <algorithm>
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

// The praise lines, as the game names their files, and their keys in the string tables.
constexpr std::pair<const char*, const char*> kPraise[] = {
    {"superb1.mp3", "praise.superb"},
    {"fantastic1.mp3", "praise.fantastic"},
    {"excellent1.mp3", "praise.excellent"},
    {"welldone1.mp3", "praise.well_done"},
};

// The table CODE.txt of the folder `tables`.
quorvane::strings::StringTable readTable(const fs::path& tables, std::string_view code) {
    quorvane::strings::StringTable table;
    std::ifstream in(tables / (std::string(code) + ".txt"), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the string table " + std::string(code) + ".txt");
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto errors = quorvane::strings::ParseStringTable(content, table);
    if (!errors.empty()) throw std::runtime_error(std::string(code) + ".txt: " + errors.front());
    return table;
}

std::map<std::string, SoundRecipe, std::less<>> soundRecipes(const fs::path& tables) {
    std::map<std::string, SoundRecipe, std::less<>> recipes = {
        {"Thornvale BK Music.mp3", {backgroundMusic, 96}},
        {"BtnSound.mp3", {buttonClick, 96}},
        {"Trac.mp3", {trackTap, 96}},
        {"Drop.mp3", {dropInBar, 96}},
        {"SelectTool.mp3", {selectTool, 96}},
        {"Taskcompleted.mp3", {taskCompleted, 96}},
        {"LockNotYet.mp3", {lockNotYet, 96}},
        {"LockSoftNo.mp3", {lockSoftNo, 96}},
        {"DoesNotFit.mp3", {doesNotFit, 96}},
    };
    // Each praise line in each language's voice: "superb1.mp3" in English, "superb1-de.mp3" in German.
    for (const quorvane::strings::LanguageInfo& language : quorvane::strings::kLanguages) {
        const auto table = readTable(tables, language.code);
        for (const auto& [file, key] : kPraise) {
            const auto words = table.find(key);
            if (words == table.end()) throw std::runtime_error(std::string(language.code) + ".txt has no " + key);
            std::string name = file;
            if (language.code != quorvane::strings::kFallbackLanguage)
                name.insert(name.rfind('.'), "-" + std::string(language.code));
            recipes.emplace(name, SoundRecipe{[words = words->second, voice = std::string(language.voice)] {
                                                  return speak(words, voice);
                                              },
                                              96});
        }
    }
    return recipes;
}

// The densities the pack is drawn at. A third density would pay only on windows over about 2.2
// times the design's size (a 4K desktop), at 9 times the pixels of the first.
constexpr int kDensities[] = {1, 2};

fs::path densityFolder(const fs::path& dir, int density) {
    return density == 1 ? dir : dir / (std::to_string(density) + "x");
}

// One file to make: a sound, or a picture at one density.
struct Job {
    const AssetInfo* asset;
    int density;
};

void makeOne(const AssetInfo& asset, int density, const PainterSet& painters,
             const std::map<std::string, SoundRecipe, std::less<>>& sounds, const fs::path& dir) {
    const fs::path path = densityFolder(dir, density) / std::string(asset.name);
    if (asset.kind == AssetKind::Mp3) {
        const auto recipe = sounds.find(asset.name);
        if (recipe == sounds.end()) throw std::runtime_error("no recipe for " + std::string(asset.name));
        writeFile(path, encodeMp3(recipe->second.make(), recipe->second.kbps));
        return;
    }
    const Painter* painter = painters.find(asset.name);
    if (!painter) throw std::runtime_error("no painter for " + std::string(asset.name));
    Canvas canvas(asset.width, asset.height, density);
    (*painter)(canvas);
    if (asset.kind == AssetKind::Jpg)
        canvas.writeJpg(path);
    else
        canvas.writePng(path);
}

int generate(const fs::path& dir, const fs::path& tables) {
    const auto start = std::chrono::steady_clock::now();
    for (int density : kDensities)
        fs::create_directories(densityFolder(dir, density));
    const PainterSet painters = allPainters();
    const auto sounds = soundRecipes(tables);

    // Every painter must belong to a name of the table, so that no drawing is silently left unused.
    for (const auto& [name, painter] : painters.all())
        if (!findAsset(name)) throw std::runtime_error("painter for unknown file " + name);

    const auto assets = allAssets();
    // The largest pictures first, so that no thread is left drawing a big one at the end.
    std::vector<Job> jobs;
    for (const AssetInfo& asset : assets)
        for (int density : kDensities)
            if (density == 1 || asset.kind != AssetKind::Mp3) jobs.push_back({&asset, density});
    auto work = [](const Job& j) {
        return j.asset->kind == AssetKind::Mp3 ? 1u << 30 : j.asset->width * j.asset->height * j.density * j.density;
    };
    std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return work(a) > work(b); });
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::string firstError;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                makeOne(*jobs[i].asset, jobs[i].density, painters, sounds, dir);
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

    std::map<int, uintmax_t> bytes;
    for (const Job& j : jobs)
        bytes[j.density] += fs::file_size(densityFolder(dir, j.density) / std::string(j.asset->name));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string sizes;
    for (const auto& [density, b] : bytes) {
        char part[48];
        std::snprintf(part, sizeof part, "%s%dx %.1f MB", sizes.empty() ? "" : ", ", density, b / 1e6);
        sizes += part;
    }
    std::printf("quorvane_asset_gen: %zu files (%s) in %s, %.2f s\n", jobs.size(), sizes.c_str(), dir.string().c_str(),
                seconds);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: quorvane_asset_gen --out DIR --strings TABLES\n"
                         "       quorvane_asset_gen --contact-sheet FILE --pack DIR\n"
                         "       quorvane_asset_gen --icons DIR\n"
                         "       quorvane_asset_gen --screens-sheet FILE TITLE PNG...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "--out" && args[2] == "--strings") return generate(args[1], args[3]);
        if (args.size() == 2 && args[0] == "--icons") return writeAppIcons(args[1]);
        if (args.size() >= 4 && args[0] == "--screens-sheet")
            return writeScreenSheet(args[1], args[2], {args.begin() + 3, args.end()}) ? 0 : 1;
        if (args.size() == 4 && args[0] == "--contact-sheet" && args[2] == "--pack")
            return writeContactSheet(args[3], args[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane_asset_gen: %s\n", e.what());
        return 1;
    }
    return usage();
}
