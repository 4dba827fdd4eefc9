// quorvane_contact_sheets: the title, every room and every close-up the whole game's walkthrough
// opens, taken on the desktop backend (offscreen) at three window shapes, a wide phone's, a tall
// phone's and an upright tablet's, and laid out on one sheet per shape for review.
//
//   quorvane_contact_sheets GAME ASSETS GENERATOR WALKTHROUGH OUTDIR
//
// Writes OUTDIR/WxH/*.png (one screenshot each) and OUTDIR/contact-sheet-WxH.png.
#include "options.h"
#include "walkthrough.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The screenshots a script takes, in its order.
std::vector<std::string> Shots(const std::string& script) {
    std::vector<std::string> shots;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("screenshot ", 0) == 0) shots.push_back(line.substr(11));
    return shots;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: quorvane_contact_sheets GAME ASSETS GENERATOR WALKTHROUGH OUTDIR\n");
        return 2;
    }
    const std::string game = argv[1], assets = argv[2], generator = argv[3], walkthrough = argv[4];
    const fs::path out = argv[5];
    bool ok = true;
    for (const char* shape : {"1136x640", "2436x1125", "800x1280"}) {
        engine::Size window;
        if (const std::string why = quorvane::ParseWindowSize(shape, window); !why.empty()) return 2;
        const fs::path dir = out / shape;
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ifstream source(walkthrough);
        if (!source) {
            std::fprintf(stderr, "quorvane_contact_sheets: cannot read %s\n", walkthrough.c_str());
            return 1;
        }
        const std::string script =
            quorvane::WalkthroughAsScript(source, nullptr, {.window = window, .screenshots = dir.string()});
        std::ofstream(dir / "script.txt") << script;
        const std::string run = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Quoted(game) + " --window " +
                                shape + " --assets " + Quoted(assets) + " --data " + Quoted((dir / "data").string()) +
                                " --script " + Quoted((dir / "script.txt").string()) + " >/dev/null 2>" +
                                Quoted((dir / "game.log").string());
        if (std::system(run.c_str()) != 0) {
            std::fprintf(stderr, "quorvane_contact_sheets: the game at %s failed; see %s\n", shape,
                         (dir / "game.log").string().c_str());
            ok = false;
            continue;
        }
        std::string sheet = Quoted(generator) + " --screens-sheet " +
                            Quoted((out / ("contact-sheet-" + std::string(shape) + ".png")).string()) + " " +
                            Quoted(std::string("Quorvane at ") + shape);
        for (const std::string& shot : Shots(script))
            sheet += " " + Quoted(shot);
        if (std::system(sheet.c_str()) != 0) ok = false;
    }
    return ok ? 0 : 1;
}
