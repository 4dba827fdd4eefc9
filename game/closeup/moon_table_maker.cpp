// Writes moon_table_data.cpp: the moon planner's table of taps left for every placement of the
// moons, and the shortest plan from the opening board. Run it again whenever the board's holes,
// paths or moons change:
//   build/game/moon_table_maker game/closeup/moon_table_data.cpp
#include "closeup/moon_table.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

std::vector<std::uint8_t> gTaps;

int FreshTaps(const game::MoonPlacement& holes) { return gTaps[game::MoonPlacementIndex(holes)]; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: moon_table_maker OUTPUT.cpp\n";
        return 2;
    }
    gTaps = game::ComputeMoonPlacementTaps();
    for (std::uint8_t t : gTaps)
        if (t == 0xFF) {
            std::cerr << "moon_table_maker: a placement the goal cannot be reached from\n";
            return 1;
        }
    const std::string table = game::EncodeMoonPlacementTaps(gTaps);
    // Equal weights: the shortest plan, the table's numbers never being more than the taps left.
    const std::vector<std::size_t> plan =
        game::SearchMoonPlan(game::MoonBoardState::Opening(), {.done = 1, .left = 1}, FreshTaps);

    std::ofstream out(argv[1]);
    out << "// Made by moon_table_maker.cpp; do not edit.\n"
           "#include \"closeup/moon_table.h\"\n\n"
           "namespace game {\n\n"
           "const std::uint8_t kMoonOpeningPlan[] = {";
    for (std::size_t i = 0; i < plan.size(); ++i)
        out << (i % 20 == 0 ? "\n    " : " ") << plan[i] << ",";
    out << "\n};\nconst std::size_t kMoonOpeningPlanSize = " << plan.size() << ";\n\n"
        << "const std::size_t kMoonPlacementTableSize = " << table.size() << ";\n"
        << "const char kMoonPlacementTable[] =";
    constexpr std::size_t kLine = 96;
    for (std::size_t i = 0; i < table.size(); i += kLine)
        out << "\n    \"" << table.substr(i, kLine) << "\"";
    out << ";\n\n} // namespace game\n";
    std::cout << "moon_table_maker: " << plan.size() << " taps from the opening, " << table.size()
              << " characters of table\n";
    return out ? 0 : 1;
}
