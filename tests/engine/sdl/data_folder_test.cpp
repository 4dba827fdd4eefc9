// The data folder's last fallback before memory: SDL's per-user folder.
#include "sdl_data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using engine::ChooseDataFolder;
using engine::FileStorage;

// The usual folder wins if it has a path; otherwise SDL's is taken if it is absolute, and failing
// that the path is empty, which means memory.
TEST(DataFolderTest, SdlsFolderIsTakenOnlyWhereTheUsualOnesGiveNothing) {
    const std::string memoryNote = "HOME is not set and this user has no home folder; settings are kept in memory";
    struct Case {
        const char* name;
        FileStorage::DefaultDirectory usual;
        std::string preferred;
        std::string path;
        std::string noteHas;
    };
    const Case cases[] = {
        {"the usual folder wins",
         {"/home/a/.local/share/quorvane", ""},
         "/data/app/files",
         "/home/a/.local/share/quorvane",
         ""},
        {"no home: SDL's folder", {"", memoryNote}, "/data/app/files", "/data/app/files", "kept in /data/app/files"},
        {"no home, SDL gives nothing: memory", {"", memoryNote}, "", "", "in memory"},
        {"a relative folder is never used", {"", memoryNote}, "files", "", "in memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SDL's folder is passed as a function, so the chooser can ask for it when it needs it.
        const FileStorage::DefaultDirectory where = ChooseDataFolder(c.usual, [&] { return c.preferred; });
        EXPECT_EQ(where.path, c.path);
        // An empty expectation needs an exact comparison, because searching for an empty string
        // succeeds in any note.
        if (c.noteHas.empty()) {
            EXPECT_EQ(where.note, "");
        } else {
            EXPECT_NE(where.note.find(c.noteHas), std::string::npos) << where.note;
        }
        // The reason the usual folders failed is still told.
        if (!c.usual.note.empty()) {
            EXPECT_NE(where.note.find("HOME is not set"), std::string::npos) << where.note;
        }
    }
}

TEST(DataFolderTest, SdlsFolderOnLinuxIsTheOneTheFileStoreUsesFirst) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer. Afterwards `old` serves only
    // to tell an unset variable from an empty one, so that each is put back as it was.
    const std::string saved = old ? old : "";
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("quorvane-pref-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    // Both sides are asked under the same XDG_DATA_HOME, so settings saved through one are found
    // through the other.
    EXPECT_EQ(engine::SdlPreferredFolder(), FileStorage::defaultDirectory().path);
    // Asking SDL for the folder also creates it, which is why the base is removed at the end.
    EXPECT_TRUE(std::filesystem::is_directory(base / "quorvane"));
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(base);
}

} // namespace
