#include "engine/store.h"

#include "engine/backend/storage_backend.h"
#include "engine/log.h"
#include "engine/write_queue.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr const char* kHeader = "# Quorvane settings";

// The percent sign is escaped too, or decodeKey() could not tell it from an escape. The key "a b%"
// becomes "a%20b%25".
std::string encodeKey(const std::string& key) {
    // Whatever the reader would take for a separator or could not keep on one line is escaped.
    std::string out;
    for (char c : key) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '%' || std::isspace(u) || std::iscntrl(u)) {
            // Room for the percent sign, two digits and the closing zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses encodeKey(): "a%20b" gives "a b". A cut or malformed escape fails, and so does an empty
// key, which serialize() does not write either.
bool decodeKey(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Exactly two hexadecimal digits: no sign, no space.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return false;
        int value = 0;
        auto [ptr, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, value, 16);
        if (ec != std::errc() || ptr != in.data() + i + 3) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return !out.empty();
}

// The whitespace-separated fields of a line (spaces, tabs, returns and the other C-locale spaces).
// Split by hand rather than with a string stream: streams bring the whole locale library into
// the web build.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Parses the whole file or nothing: a file with one bad line is not trusted.
bool parse(const std::string& text, std::map<std::string, int>& ints, std::map<std::string, bool>& bools) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> fields = fieldsOf(line);
        // Escaped keys hold no whitespace, so a sound line has exactly three fields.
        if (fields.size() != 3) return false;
        const std::string type(fields[0]), rawKey(fields[1]), value(fields[2]);
        std::string key;
        if (!decodeKey(rawKey, key)) return false;
        if (type == "int") {
            int v = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // The number must fill the whole field: "12x" stops at the x and fails, as does a
            // value out of range for int.
            if (ec != std::errc() || ptr != value.data() + value.size()) return false;
            ints[key] = v;
            bools.erase(key);
        } else if (type == "bool") {
            if (value != "true" && value != "false") return false;
            bools[key] = value == "true";
            ints.erase(key);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

KeyValueStore::KeyValueStore(StorageBackend* storage, std::string fileName)
    : storage_(storage), fileName_(std::move(fileName)),
      writes_(storage ? std::make_unique<WriteQueue>(*storage) : nullptr) {}

// WriteQueue is a complete type here, as deleting it through the pointer requires. Changes not
// flushed by now are not submitted.
KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::setStorage(StorageBackend* storage) {
    // The old storage's writes finish before it may go away.
    writes_.reset();
    storage_ = storage;
    if (storage_) writes_ = std::make_unique<WriteQueue>(*storage_);
    // The old storage's failures say nothing about the new one, so the next failure is logged
    // again.
    failing_ = false;
    lastWriteOk_ = true;
    reload();
}

std::string KeyValueStore::serialize(const std::map<std::string, int>& ints, const std::map<std::string, bool>& bools) {
    std::string out = std::string(kHeader) + "\n";
    // An empty key could not be read back, so it is never written.
    for (const auto& [k, v] : ints)
        if (!k.empty()) out += "int " + encodeKey(k) + " " + std::to_string(v) + "\n";
    for (const auto& [k, v] : bools)
        if (!k.empty()) out += "bool " + encodeKey(k) + " " + (v ? "true" : "false") + "\n";
    return out;
}

void KeyValueStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    ints_.clear();
    bools_.clear();
    dirty_ = false;
    leaveUntouched_ = false;
    if (!storage_) return;
    // What this store wrote is read back, not an older file.
    writes_->wait();
    reportOutcomes();
    const char* name = fileName_.c_str();
    std::string text;
    // Read, parsed and set aside in one turn of the storage: what is set aside is what was read.
    const StorageBackend::CheckedRead got =
        storage_->readChecked(fileName_, text, kMostBytes, [this](const std::string& content) {
            return parse(content, ints_, bools_) ? std::string() : std::string("it is corrupt");
        });
    switch (got.read.status) {
    case FileRead::Status::Missing: return;
    case FileRead::Status::Unreadable:
        leaveUntouched_ = true;
        logWarning("store: cannot read %s in %s (%s); running with default settings, the file is left as it is", name,
                   storage_->location().c_str(), got.read.reason.c_str());
        return;
    case FileRead::Status::Rejected:
    case FileRead::Status::Ok: break;
    }
    if (got.rejected.empty()) return;
    ints_.clear();
    bools_.clear();
    // A file that could not be set aside is never written over: the settings live in memory.
    if (!got.kept.ok) leaveUntouched_ = true;
    const std::string what = got.read.status == FileRead::Status::Rejected
                                 ? "is not a settings file (" + got.read.reason + ")"
                                 : std::string("is corrupt");
    logWarning("store: %s in %s %s; starting with empty settings%s (%s)", name, storage_->location().c_str(),
               what.c_str(), got.kept.ok ? "" : " kept in memory for this run", DescribeKeptCopy(got.kept).c_str());
}

int KeyValueStore::getInteger(const std::string& key) {
    ensureLoaded();
    if (auto it = ints_.find(key); it != ints_.end()) return it->second;
    // Either type can be read as the other: true reads as 1 and false as 0, while getBool() takes
    // any number but 0 as true. An unknown key reads as 0 or false.
    if (auto it = bools_.find(key); it != bools_.end()) return it->second ? 1 : 0;
    return 0;
}

bool KeyValueStore::getBool(const std::string& key) {
    ensureLoaded();
    if (auto it = bools_.find(key); it != bools_.end()) return it->second;
    if (auto it = ints_.find(key); it != ints_.end()) return it->second != 0;
    return false;
}

bool KeyValueStore::contains(const std::string& key) {
    ensureLoaded();
    return ints_.count(key) || bools_.count(key);
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    ensureLoaded();
    bools_.erase(key);
    // Only a new key or a different value counts as a change, so setting the same value again
    // causes no write. A key that was a boolean is new here, so its change of type is saved.
    auto [it, inserted] = ints_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    markChanged();
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    ensureLoaded();
    ints_.erase(key);
    auto [it, inserted] = bools_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    markChanged();
}

// Booleans appear as 1 or 0. The map is rebuilt at each call, so a reference from an earlier call
// shows the new contents.
const std::map<std::string, int>& KeyValueStore::entries() {
    ensureLoaded();
    all_ = ints_;
    for (const auto& [k, v] : bools_)
        all_[k] = v ? 1 : 0;
    return all_;
}

void KeyValueStore::markChanged() { dirty_ = true; }

// True means that the settings are handed to the queue or had not changed, not that they are on
// disk; waitForWrites() tells that. False means that this store does not write at all.
bool KeyValueStore::flush() {
    ensureLoaded();
    if (!storage_ || leaveUntouched_) {
        dirty_ = false;
        return false;
    }
    if (dirty_) writes_->submit(fileName_, serialize(ints_, bools_));
    dirty_ = false;
    return true;
}

// Also collects outcomes when nothing has changed, so a failed write is logged without waiting for
// another setting to change.
void KeyValueStore::flushIfChanged() {
    if (dirty_) flush();
    if (writes_) reportOutcomes();
}

bool KeyValueStore::waitForWrites() {
    if (!writes_) return false;
    writes_->wait();
    reportOutcomes();
    // The last write must have succeeded and nothing may be left unsubmitted; a store that leaves
    // its file untouched reports false.
    return lastWriteOk_ && !dirty_ && !leaveUntouched_;
}

// Needs writes_ to be set. In a run of failures only the first is logged; a success ends the run,
// and the next failure is logged anew.
void KeyValueStore::reportOutcomes() {
    for (const WriteQueue::Outcome& outcome : writes_->takeOutcomes()) {
        lastWriteOk_ = outcome.result.ok;
        if (outcome.result.ok) {
            failing_ = false;
            continue;
        }
        if (failing_) continue;
        failing_ = true;
        // A later change writes the whole file again, so nothing more is lost than until then.
        logWarning("store: cannot write %s in %s (%s); settings are kept in memory and written again at the next "
                   "change",
                   outcome.name.c_str(), storage_->location().c_str(), outcome.result.reason.c_str());
    }
}

// Only forgets that the file was loaded; the next access reads it. Changes not yet flushed are
// dropped.
void KeyValueStore::reload() {
    loaded_ = false;
    dirty_ = false;
}

} // namespace engine
