#include "sdl_data_folder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <utility>

namespace engine {

std::string SdlPreferredFolder() {
    // No organisation folder: on Linux this is $XDG_DATA_HOME/quorvane, the folder the file store
    // uses, so the two never disagree about where a game was saved.
    char* path = SDL_GetPrefPath("", "quorvane");
    if (!path) return {};
    std::string folder(path);
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

FileStorage::DefaultDirectory ChooseDataFolder(FileStorage::DefaultDirectory usual,
                                               const std::function<std::string()>& preferred) {
    if (!usual.path.empty() || !preferred) return usual;
    std::string folder = preferred();
    if (folder.empty()) return usual;
    // The store treats its folder as absolute; anything else would move with the working folder.
    if (folder.front() != '/') return usual;
    const std::string why = usual.note.substr(0, usual.note.find(';'));
    return {folder, why + "; settings are kept in " + folder + " (the game's folder SDL gives)"};
}

} // namespace engine
