// A copy of the real pack for a test that damages some of its files: links to every file of the
// pack in `pack`, but for the files named in `replaced`, written with the bytes given.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace e2etest {

inline std::string ReadPackFile(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_ASSET_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void MakePackCopy(const std::filesystem::path& pack, const std::map<std::string, std::string>& replaced) {
    std::filesystem::create_directories(pack);
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_ASSET_DIR)) {
        const std::string name = entry.path().filename().string();
        if (replaced.count(name))
            std::ofstream(pack / name, std::ios::binary) << replaced.at(name);
        else
            std::filesystem::create_symlink(entry.path(), pack / name);
    }
}

} // namespace e2etest
