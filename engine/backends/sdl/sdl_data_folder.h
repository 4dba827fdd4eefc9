// Where the desktop and a port keep settings and the save when the usual folders give nothing.
// The file store finds $XDG_DATA_HOME, $HOME or the user database's home folder; a host with none
// of them (an Android app has no home folder) falls back to SDL's per-user folder for the game,
// which on Android is the app's internal storage.
#pragma once

#include "file_storage.h"

#include <functional>
#include <string>

namespace engine {

// SDL's per-user folder for the game, without the trailing slash, made if missing; empty when SDL
// has none to give. On Linux it is the same folder the file store finds first.
std::string SdlPreferredFolder();

// The usual folder when there is one; otherwise what `preferred` gives (its note says where the
// files go), and only then memory for this run.
FileStorage::DefaultDirectory ChooseDataFolder(FileStorage::DefaultDirectory usual,
                                               const std::function<std::string()>& preferred = SdlPreferredFolder);

} // namespace engine
