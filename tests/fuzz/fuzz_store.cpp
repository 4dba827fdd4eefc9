// Fuzzes the key-value store's file: the input is the whole of settings.txt.
//
// Whatever the bytes, loading must not crash, and must keep either every entry or none (a file
// with one bad line is not trusted), with exactly one warning and the bad file kept when it keeps
// none. What was loaded must survive a write and a read: the store's own write, read by a fresh
// store, gives the same values, and writing those again gives the same text.
//
// The same bytes also make up keys and values of their own for KeyValueStore::serialize, which
// must write any key the game could set in a form that reads back: one key that does not would
// make the next start throw away every setting.
#include "fuzz_check.h"

#include <engine/backend/storage_backend.h>
#include <engine/log.h>
#include <engine/store.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using engine::KeyValueStore;
using fuzz::Check;
using fuzz::Printable;

// Blobs in memory, counting what the store does with them.
class RecordingStorage : public engine::StorageBackend {
public:
    ReadResult read(const std::string& name, std::string& content, std::size_t) override {
        auto it = blobs.find(name);
        if (it == blobs.end()) return {engine::FileRead::Status::Missing, "no such blob"};
        content = it->second;
        return {};
    }
    WriteResult write(const std::string& name, const std::string& content) override {
        blobs[name] = content;
        ++writes;
        return {};
    }
    WriteResult remove(const std::string& name) override {
        blobs.erase(name);
        return {};
    }
    engine::KeptCopy keepCorrupt(const std::string& name) override {
        blobs[name + ".corrupt"] = blobs[name];
        ++corrupt;
        return {true, name + ".corrupt", {}, {}};
    }
    std::string location() const override { return "memory"; }

    std::map<std::string, std::string> blobs;
    int writes = 0;
    int corrupt = 0;
};

int warnings = 0;

// A key of the fuzzer's own, set after loading so that the store has something to write. It holds
// a space, so its own line goes through the key encoding too.
const std::string kProbe = "fuzz probe";

// Sets the probe so that the store has a change to write, whatever the probe held before.
void forceWrite(KeyValueStore& store) {
    store.setInteger(kProbe, 1);
    store.setInteger(kProbe, 2);
    Check(store.flush(), "a store with working storage writes its changes");
}

// Every key reads back the same way through every getter in both stores.
void checkSameValues(KeyValueStore& a, KeyValueStore& b) {
    std::map<std::string, int> ea = a.entries();
    std::map<std::string, int> eb = b.entries();
    if (ea != eb) {
        std::string message = "the entries read back differ from those written:";
        for (const auto& [k, v] : ea)
            if (!eb.count(k) || eb.at(k) != v) message += " " + Printable(k) + "=" + std::to_string(v);
        fuzz::Fail(message);
    }
    for (const auto& [k, v] : ea) {
        Check(a.getInteger(k) == b.getInteger(k) && a.getBool(k) == b.getBool(k),
              "a key reads back with another value");
        Check(a.contains(k) && b.contains(k), "a listed key is not contained");
    }
}

void fuzzFile(const std::string& text) {
    RecordingStorage first;
    first.blobs[KeyValueStore::kFileName] = text;
    KeyValueStore loaded(&first);
    warnings = 0;
    std::map<std::string, int> entries = loaded.entries();

    Check(first.corrupt <= 1, "the bad file is kept once");
    Check(warnings == first.corrupt, "a bad file gives exactly one warning, a good one none");
    if (first.corrupt) {
        Check(entries.empty(), "a file that is not trusted reads as empty");
        Check(first.blobs[std::string(KeyValueStore::kFileName) + ".corrupt"] == text,
              "the kept copy of a bad file is the file as it was");
    }
    Check(!loaded.contains(""), "no entry has an empty key");
    for (const auto& [k, v] : entries) {
        Check(loaded.contains(k), "a listed key is not contained");
        Check(loaded.getInteger(k) == v, "entries() and getInteger() disagree");
        Check(loaded.getBool(k) == (v != 0), "getBool() is not getInteger() != 0");
    }
    Check(first.writes == 0, "loading writes nothing");

    forceWrite(loaded);
    const std::string written = first.blobs[KeyValueStore::kFileName];

    RecordingStorage second;
    second.blobs[KeyValueStore::kFileName] = written;
    KeyValueStore reread(&second);
    warnings = 0;
    reread.entries();
    if (second.corrupt) fuzz::Fail("the store cannot read back what it wrote: " + Printable(written));
    Check(warnings == 0, "reading back what the store wrote warns");
    checkSameValues(loaded, reread);

    forceWrite(reread);
    if (second.blobs[KeyValueStore::kFileName] != written)
        fuzz::Fail("writing what was read back gives other text: " + Printable(written) + " then " +
                   Printable(second.blobs[KeyValueStore::kFileName]));
}

// Keys and values of the input's making, through serialize and back. A key is in one map at most,
// as in the store, where setting a key of one kind removes it from the other.
void fuzzSerialize(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    while (provider.remaining_bytes() > 0) {
        std::string key = provider.ConsumeRandomLengthString(48);
        if (provider.ConsumeBool()) {
            bools[key] = provider.ConsumeBool();
            ints.erase(key);
        } else {
            ints[key] = provider.ConsumeIntegral<int>();
            bools.erase(key);
        }
    }
    // An empty key is never written (it could not be read back).
    ints.erase("");
    bools.erase("");

    const std::string text = KeyValueStore::serialize(ints, bools);
    RecordingStorage storage;
    storage.blobs[KeyValueStore::kFileName] = text;
    KeyValueStore store(&storage);
    warnings = 0;
    const std::map<std::string, int>& entries = store.entries();
    if (storage.corrupt) {
        std::string keys;
        for (const auto& [k, v] : ints)
            keys += " " + Printable(k);
        for (const auto& [k, v] : bools)
            keys += " " + Printable(k);
        fuzz::Fail("serialize wrote a file that does not read back; its keys:" + keys);
    }
    Check(entries.size() == ints.size() + bools.size(), "serialize lost or added a key");
    for (const auto& [k, v] : ints)
        if (!store.contains(k) || store.getInteger(k) != v)
            fuzz::Fail("the integer key " + Printable(k) + " does not read back as " + std::to_string(v));
    for (const auto& [k, v] : bools)
        if (!store.contains(k) || store.getBool(k) != v || store.getInteger(k) != (v ? 1 : 0))
            fuzz::Fail("the boolean key " + Printable(k) + " does not read back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) { ++warnings; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzFile(std::string(reinterpret_cast<const char*>(data), size));
    fuzzSerialize(data, size);
    return 0;
}
