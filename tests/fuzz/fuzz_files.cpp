// Fuzzes the settings store on the real file store, in a folder of its own: what the input puts in
// the folder (a settings file of its bytes, or a link, a pipe, a folder in its place, temporaries
// and links at the names a write might take) and then a run of changes, writes and reloads.
//
// Whatever the folder held: loading never hangs or crashes; a settings file that is no regular
// file reads as empty with one warning and is set aside; a regular one reads as the same bytes
// read from memory would. After every wait for the writer the file on disk holds exactly the
// values in memory, is a regular file of this user only (or of the old file's permissions), and
// no temporary is left; nothing planted in the folder is written through, and only stale
// temporaries of ours are removed.
#include "fuzz_check.h"

#include "file_storage.h"

#include <engine/backend/storage_backend.h>
#include <engine/log.h>
#include <engine/store.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using engine::KeyValueStore;
using fuzz::Check;
using fuzz::Printable;

std::filesystem::path folder;  // the data folder, emptied before every input
std::filesystem::path outside; // files that links in the folder point to
int warnings = 0;

class MemoryStorage : public engine::StorageBackend {
public:
    std::string text;
    ReadResult read(const std::string&, std::string& content, std::size_t) override {
        content = text;
        return {};
    }
    WriteResult write(const std::string&, const std::string&) override { return {}; }
    engine::KeptCopy keepCorrupt(const std::string&) override { return {}; }
    std::string location() const override { return "memory"; }
};

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

enum class Kind { Nothing, File, LinkToFile, LinkToDevice, Pipe, Folder, kCount };

void plant(const std::filesystem::path& at, Kind kind, const std::string& bytes) {
    switch (kind) {
    case Kind::Nothing: break;
    case Kind::File: std::ofstream(at, std::ios::binary) << bytes; break;
    case Kind::LinkToFile: std::filesystem::create_symlink(outside / "target.txt", at); break;
    case Kind::LinkToDevice: std::filesystem::create_symlink("/dev/zero", at); break;
    case Kind::Pipe: ::mkfifo(at.c_str(), 0600); break;
    case Kind::Folder: std::filesystem::create_directories(at / "inside"); break;
    case Kind::kCount: break;
    }
}

// Every temporary a write leaves behind (none may be left after a wait).
bool anyTemporary() {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.txt.tmp-", 0) == 0 && name.size() == std::string("settings.txt.tmp-").size() + 12 &&
            std::filesystem::is_regular_file(entry.symlink_status()))
            return true;
    }
    return false;
}

// `written`: a write has run since loading (it removes the stale temporaries it finds).
void checkOnDisk(engine::FileStorage& storage, const std::map<std::string, int>& expected, mode_t mode, bool written) {
    const std::filesystem::path file = folder / KeyValueStore::kFileName;
    struct stat info {};
    Check(::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode), "the settings file is a regular file");
    Check((info.st_mode & 0777) == mode, "the settings file has the old file's permissions, or 0600");
    if (written) Check(!anyTemporary(), "a write left its temporary behind");
    warnings = 0;
    KeyValueStore fresh(&storage);
    if (fresh.entries() != expected)
        fuzz::Fail("the file does not hold the values in memory: " + Printable(readWhole(file)));
    Check(warnings == 0, "reading back what the store wrote warns");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char base[] = "/tmp/quorvane-fuzz-files-XXXXXX";
    if (!::mkdtemp(base)) fuzz::Fail("cannot make a folder to fuzz in");
    folder = std::filesystem::path(base) / "data";
    outside = std::filesystem::path(base) / "outside";
    std::filesystem::create_directories(outside);
    engine::setLogSink([](const std::string&) { ++warnings; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string outsideText = "not the game's to write\n";
    std::ofstream(outside / "target.txt") << outsideText;

    // What sits at the settings file's name and at names a write might use.
    const auto settingsKind = static_cast<Kind>(input.ConsumeIntegralInRange<int>(0, int(Kind::kCount) - 1));
    const mode_t oldMode = input.ConsumeBool() ? 0600 : 0640;
    static const char* const kNames[] = {"settings.txt.tmp", "settings.txt.tmp-aaaaaaaaaaaa", "settings.txt.tmp-x",
                                         "quorvane.lock", "settings.txt.corrupt"};
    std::map<std::string, Kind> planted;
    for (const char* name : kNames)
        if (input.ConsumeBool())
            planted[name] = static_cast<Kind>(input.ConsumeIntegralInRange<int>(1, int(Kind::kCount) - 1));
    const std::string text = input.ConsumeRandomLengthString(4096);
    for (const auto& [name, kind] : planted)
        plant(folder / name, kind, "stale");
    const std::filesystem::path file = folder / KeyValueStore::kFileName;
    plant(file, settingsKind, text);
    if (settingsKind == Kind::File) ::chmod(file.c_str(), oldMode);

    engine::FileStorage storage(folder.string());
    warnings = 0;
    KeyValueStore store(&storage);
    std::map<std::string, int> model = store.entries();
    switch (settingsKind) {
    case Kind::Nothing: Check(model.empty() && warnings == 0, "no file reads as empty, quietly"); break;
    case Kind::File: {
        MemoryStorage memory;
        memory.text = text;
        KeyValueStore same(&memory);
        const int fileWarnings = warnings;
        warnings = 0;
        Check(same.entries() == model, "a regular file reads as its bytes read from memory");
        Check(warnings == fileWarnings, "a regular file warns as its bytes from memory do");
        break;
    }
    default:
        Check(model.empty() && warnings == 1, "what is not a regular file reads as empty with one warning");
        Check(std::filesystem::exists(std::filesystem::symlink_status(folder / "settings.txt.corrupt")),
              "what is not a regular file is set aside");
        break;
    }
    // A folder that could not be set aside (something sits at the corrupt copy's name) keeps the
    // file from being replaced: then every write fails, and says why.
    struct stat left {};
    const bool present = ::lstat(file.c_str(), &left) == 0;
    const bool blocked = present && S_ISDIR(left.st_mode);
    const mode_t expectedMode = present && S_ISREG(left.st_mode) ? oldMode : 0600;

    // Changes, writes, waits and reloads, mirrored in the model. Until a change is written, what
    // could not be set aside (a link or a pipe, when something sits at the corrupt copy's name)
    // is still there.
    bool changed = false;
    while (input.remaining_bytes() > 0) {
        const std::string key = "k" + std::to_string(input.ConsumeIntegralInRange<int>(0, 7));
        switch (input.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: {
            const int value = input.ConsumeIntegral<int>();
            store.setInteger(key, value);
            changed = changed || !model.count(key) || model[key] != value;
            model[key] = value;
            break;
        }
        case 1: {
            const bool value = input.ConsumeBool();
            store.setBool(key, value);
            changed = changed || !model.count(key) || model[key] != (value ? 1 : 0);
            model[key] = value ? 1 : 0;
            break;
        }
        case 2: store.flush(); break;
        case 3:
            store.flush();
            if (blocked) {
                store.waitForWrites();
                break;
            }
            Check(store.waitForWrites(), "a write to a writable folder succeeds");
            if (changed || (present && S_ISREG(left.st_mode))) checkOnDisk(storage, model, expectedMode, changed);
            break;
        case 4:
            store.flush();
            store.waitForWrites();
            store.reload();
            // A blocked file was never replaced: what reads back is the empty store again.
            if (blocked)
                model = store.entries();
            else if (store.entries() != model)
                fuzz::Fail("a reload after the writes lost or changed a value (settings file of kind " +
                           std::to_string(int(settingsKind)) + ")");
            break;
        }
    }
    // One change at the end, so that there is always a write to check.
    store.setInteger("fuzz probe", 1);
    store.setInteger("fuzz probe", 2);
    model["fuzz probe"] = 2;
    store.flush();
    const bool ok = store.waitForWrites();
    if (blocked) {
        Check(!ok && warnings > 0, "a write that cannot replace the file fails and says so");
        return 0;
    }
    Check(ok, "a write to a writable folder succeeds");
    checkOnDisk(storage, model, expectedMode, true);

    Check(readWhole(outside / "target.txt") == outsideText, "a link in the folder was written through");
    for (const auto& [name, kind] : planted) {
        const bool ours = (name == "settings.txt.tmp" || name == "settings.txt.tmp-aaaaaaaaaaaa") && kind == Kind::File;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(folder / name));
        if (name == "settings.txt.corrupt" && settingsKind != Kind::Nothing && settingsKind != Kind::File) continue;
        if (name == "quorvane.lock") continue;
        if (ours && there) fuzz::Fail("a stale temporary of ours was left: " + name);
        if (!ours && !there) fuzz::Fail("something not ours was removed from the folder: " + name);
    }
    return 0;
}
