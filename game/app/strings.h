// The words the player reads, in the player's language.
//
// Every language has one table in the pack ("Strings_en.txt", ...; see string_table.h for the
// format), read through the pack reader within a size limit. A key that the language in use has
// not got is taken from English, with one warning for that key; a key that English has not got
// either shows as the key itself (a fault of the game, also said once).
//
// The language is the player's pick (the "Language" setting, a position in kLanguages plus one)
// or, until there is one, the first of the system's preferred languages that the game has: the
// locale on the desktop (LC_ALL, LC_MESSAGES, LANG), the browser's languages on the web.
#pragma once

#include "app/progress.h"

#include <languages.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The text of `key`.
const std::string& Tr(std::string_view key);
// The text of `key` with each "{name}" filled in.
std::string Tr(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string_view>> fill);

// The language in use: its code and its place in kLanguages.
std::string_view CurrentLanguage();
std::size_t CurrentLanguageIndex();

// The system's preferred languages, best first ("de-DE", "de_AT.UTF-8", "en"). The desktop's come
// from the environment unless a host sets them; the web page sets the browser's.
void SetSystemLanguages(std::vector<std::string> preferred);
std::vector<std::string> LanguagesFromEnvironment();
// The first of `preferred` that the game has, by its language part; English when none is.
std::size_t PickLanguage(std::span<const std::string> preferred);

// Reads the setting (or the system's choice) and the tables again: at launch, after the pack
// arrives, and in tests.
void LoadLanguage();
// The player's pick: stored and used from now on.
void ChooseLanguage(std::size_t index);

// The spoken praise `file` ("superb1.mp3") in the language in use ("superb1-de.mp3").
std::string SpokenIn(std::string_view file);

} // namespace game
