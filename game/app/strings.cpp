/*
 * Keeps one set of string tables for the whole program and fills it on first use, when a text or
 * the current language is asked for. Loading settles the language first, from the stored pick or
 * else the system's list, and then reads the tables. New system languages only mark the set as
 * stale, while a player's pick is saved and loaded at once.
 */
#include "app/strings.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/pack_reader.h>

#include <string_table.h>

#include <cstdlib>
#include <set>

namespace game {
namespace {

using quorvane::strings::kLanguages;
using quorvane::strings::StringTable;

struct Tables {
    bool loaded = false;
    std::size_t language = 0;
    StringTable chosen;                      // the language in use
    StringTable fallback;                    // English
    std::set<std::string, std::less<>> said; // keys already warned about
    // Tells a list the host has set, even an empty one, from none set at all.
    bool systemSet = false;
    std::vector<std::string> system;
};

Tables& tables() {
    static Tables t;
    return t;
}

StringTable ReadTable(std::string_view code) {
    StringTable table;
    const std::string file = quorvane::strings::TableFileName(code);
    const std::string& dir = engine::Engine::get().assetDirectory();
    std::string content;
    const engine::FileRead read =
        engine::ReadPackFile(dir.empty() ? file : dir + "/" + file, quorvane::strings::kMostTableBytes, content);
    if (read.status != engine::FileRead::Status::Ok) {
        engine::logWarning("strings: cannot read \"%s\" (%s); its words are taken from English", file.c_str(),
                           read.reason.c_str());
        // With an empty table every lookup in it misses, so Tr goes on to the fallback.
        return table;
    }
    for (const std::string& error : quorvane::strings::ParseStringTable(content, table))
        engine::logWarning("strings: \"%s\" %s; that line is left out", file.c_str(), error.c_str());
    return table;
}

// "de_AT.UTF-8", "de-AT", "DE" -> "de"
std::string LanguagePart(std::string_view tag) {
    std::string code;
    for (char c : tag) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return code;
}

void Load() {
    Tables& t = tables();
    engine::KeyValueStore& store = engine::Engine::get().store();
    // 0 means no pick, so a stored 3 selects index 2; a value outside the list leaves the choice
    // to the system's languages.
    const int pick = store.contains(kKeyLanguage) ? store.getInteger(kKeyLanguage) : 0;
    if (pick >= 1 && static_cast<std::size_t>(pick) <= kLanguages.size())
        t.language = static_cast<std::size_t>(pick - 1);
    else
        t.language = PickLanguage(t.systemSet ? t.system : LanguagesFromEnvironment());
    // Read before `chosen`, which copies it when English is in use instead of reading the file
    // twice.
    t.fallback = ReadTable(quorvane::strings::kFallbackLanguage);
    t.chosen = kLanguages[t.language].code == quorvane::strings::kFallbackLanguage
                   ? t.fallback
                   : ReadTable(kLanguages[t.language].code);
    t.said.clear();
    t.loaded = true;
}

} // namespace

// The reference points into a table that the next load replaces, so copy a text that must outlast
// a change of language.
const std::string& Tr(std::string_view key) {
    Tables& t = tables();
    if (!t.loaded) Load();
    if (auto it = t.chosen.find(key); it != t.chosen.end()) return it->second;
    // Noted before the fallback is searched, so that either warning below comes once per key until
    // the next load.
    const bool first = t.said.emplace(key).second;
    if (auto it = t.fallback.find(key); it != t.fallback.end()) {
        if (first)
            engine::logWarning("strings: \"%s\" has no \"%.*s\"; the English text stands in",
                               quorvane::strings::TableFileName(CurrentLanguage()).c_str(),
                               static_cast<int>(key.size()), key.data());
        return it->second;
    }
    if (first) engine::logWarning("strings: no language has \"%.*s\"", static_cast<int>(key.size()), key.data());
    // Kept in the fallback table, so that the reference stays good.
    return t.fallback.emplace(std::string(key), std::string(key)).first->second;
}

std::string Tr(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string_view>> fill) {
    std::string text = Tr(key);
    for (const auto& [name, value] : fill)
        text = quorvane::strings::Fill(std::move(text), name, value);
    return text;
}

std::string_view CurrentLanguage() { return kLanguages[CurrentLanguageIndex()].code; }

std::size_t CurrentLanguageIndex() {
    if (!tables().loaded) Load();
    return tables().language;
}

// Takes effect at the next lookup, which loads again; a stored pick still wins over this list.
void SetSystemLanguages(std::vector<std::string> preferred) {
    tables().system = std::move(preferred);
    tables().systemSet = true;
    tables().loaded = false;
}

// Only the first variable that is set and not empty counts: if the game lacks its language, the
// later ones are not tried.
std::vector<std::string> LanguagesFromEnvironment() {
    // The order the C library gives them: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return {value};
    return {};
}

// The outer loop runs over the preferences, so their order decides, not that of kLanguages.
std::size_t PickLanguage(std::span<const std::string> preferred) {
    for (const std::string& tag : preferred) {
        const std::string code = LanguagePart(tag);
        for (std::size_t i = 0; i < kLanguages.size(); ++i)
            if (kLanguages[i].code == code) return i;
    }
    return 0;
}

void LoadLanguage() { Load(); }

void ChooseLanguage(std::size_t index) {
    if (index >= kLanguages.size()) return;
    engine::KeyValueStore& store = engine::Engine::get().store();
    // Stored one higher, so that index 0 does not read as "no pick"; Load takes the language from
    // the store, so this must come first.
    store.setInteger(kKeyLanguage, static_cast<int>(index) + 1);
    store.flush();
    Load();
}

std::string SpokenIn(std::string_view file) {
    const std::string_view code = CurrentLanguage();
    if (code == quorvane::strings::kFallbackLanguage) return std::string(file);
    // The language code goes in before the last dot, so `file` needs an extension.
    const std::size_t dot = file.rfind('.');
    return std::string(file.substr(0, dot)) + "-" + std::string(code) + std::string(file.substr(dot));
}

} // namespace game
