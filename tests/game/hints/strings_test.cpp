// The string tables: every language has every word, every word fits the box it is drawn in at
// every window shape, a missing word falls back to English with one warning, and the system's
// languages pick the game's until the player picks one.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/layout.h"
#include "app/picture_words.h"
#include "app/strings.h"
#include "hints/hint_layer.h"
#include "hints/hint_table.h"
#include "menu/main_menu.h"

#include <assets/asset_names.h>
#include <engine/button.h>
#include <engine/engine.h>
#include <engine/sprite.h>

#include <string_table.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using quorvane::strings::kLanguages;
using quorvane::strings::StringTable;

// Reads in binary so that a byte order mark and CRLF line ends reach the parser as they are on
// disk. A file that can't be opened gives an empty string, not an error; PackTable is where that
// gets reported.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads one language's table from the shipped assets. Its checks are EXPECTs, so an unreadable or
// partly wrong file marks the test failed but still returns whatever was parsed, and the caller
// goes on with that.
StringTable PackTable(std::string_view code) {
    StringTable table;
    const std::string content =
        ReadText(std::filesystem::path(QUORVANE_ASSET_DIR) / quorvane::strings::TableFileName(code));
    EXPECT_FALSE(content.empty()) << code;
    const auto errors = quorvane::strings::ParseStringTable(content, table);
    EXPECT_TRUE(errors.empty()) << code << ": " << (errors.empty() ? "" : errors.front());
    return table;
}

// Collects the names in braces as a set, so neither their order nor how often they occur counts:
// "{ball} to {place}, {ball}" gives {ball} and {place}. Only lower-case letters match, so a name
// with a digit or an underscore would go unnoticed here.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex braced("\\{[a-z]+\\}");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), braced), end; it != end; ++it)
        names.insert(it->str());
    return names;
}

class StringsTest : public closeuptest::CloseUpTest {
protected:
    game::HintLayer& hints() { return *room().hintLayer; }
    // Counts the log lines that hold both "strings:" and the key in its quotes. The quotes matter:
    // without them a search for "hint.show" would also count lines about "hint.show_more".
    int warningsAbout(const std::string& key) const {
        int n = 0;
        for (const std::string& line : logLines)
            n += line.find("strings:") != std::string::npos && line.find("\"" + key + "\"") != std::string::npos;
        return n;
    }
};

TEST(StringTables, EveryLanguageHasEveryEnglishKeyWithTheSamePlaceholders) {
    const StringTable english = PackTable("en");
    // An empty or cut-off English table would let the loops over it pass without checking
    // anything, so the test stops here in that case.
    ASSERT_GT(english.size(), 100u);
    // Every key the hint table names is in English.
    for (const game::HintStep& step : game::HintSteps())
        for (const char* level : {".nudge", ".pointer", ".step"})
            EXPECT_TRUE(english.contains("hint." + std::string(step.key) + level)) << step.key << level;
    // Each language is compared both ways: first that it has every English key, then that it has
    // no key English lacks. English itself is in the list and is simply compared with itself.
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(std::string(language.code));
        const StringTable table = PackTable(language.code);
        for (const auto& [key, text] : english) {
            const auto it = table.find(key);
            if (it == table.end()) {
                ADD_FAILURE() << "no " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << key;
            // A translation may put its placeholders in another order or repeat one, but a name
            // lost or misspelt would leave a value unfilled on screen.
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << key;
        }
        for (const auto& [key, text] : table)
            EXPECT_TRUE(english.contains(key)) << key << " is in no English table: a misspelt key?";
    }
}

TEST(StringTables, TheReaderTakesEscapesAndSaysWhichLinesItLeftOut) {
    StringTable table;
    const auto errors = quorvane::strings::ParseStringTable("\xEF\xBB\xBF# a comment\n\n"
                                                            "a.b = one\\ntwo \\\\ three\r\n"
                                                            "no equals sign\n"
                                                            "Bad Key = x\n"
                                                            "a.b = again\n"
                                                            "c =   padded  \n",
                                                            table);
    // The first value stays when a key is given again, and the carriage return before the line end
    // is not part of the text.
    EXPECT_EQ(table.at("a.b"), "one\ntwo \\ three");
    EXPECT_EQ(table.at("c"), "padded");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "line 4: not \"key = text\"");
    EXPECT_EQ(errors[1], "line 5: not \"key = text\"");
    EXPECT_EQ(errors[2], "line 6: \"a.b\" is given twice");
    // Both {a} are filled, the text put in is not searched again (its own {a} stays), and {b}, for
    // which no value is given, is left as it stands.
    EXPECT_EQ(quorvane::strings::Fill("{a} and {a}, {b}", "a", "x{a}"), "x{a} and x{a}, {b}");
}

TEST(StringTables, TheSystemsLanguagesPickTheFirstTheGameHas) {
    struct Case {
        std::vector<std::string> preferred;
        std::string_view picked;
    };
    // Each list is in order of preference. Region, encoding and modifier don't matter, nor does
    // case: "es_MX.UTF-8@euro" is matched as "es" and "DE-at" as "de". An unknown language is
    // passed over for the next one, and English is the answer when none is left.
    const Case cases[] = {
        {{}, "en"},
        {{"C"}, "en"},
        {{"POSIX"}, "en"},
        {{"de_DE.UTF-8"}, "de"},
        {{"es_MX.UTF-8@euro"}, "es"},
        // "zz" and "xx" are no language's code: a language added later changes none of these.
        {{"zz-ZZ", "es-ES", "de"}, "es"},
        {{"DE-at"}, "de"},
        {{"xx-XX", "zz"}, "en"},
        {{"en-GB", "de"}, "en"},
    };
    // PickLanguage returns an index into kLanguages, not a code.
    for (const Case& c : cases)
        EXPECT_EQ(kLanguages[game::PickLanguage(c.preferred)].code, c.picked) << ::testing::PrintToString(c.preferred);

    // The desktop's: LC_ALL over LC_MESSAGES over LANG, empty ones skipped.
    struct Env {
        // Null stands for a variable that is not set, an empty string for one that is set to
        // nothing; both must let the next variable decide.
        const char *all, *messages, *lang;
        std::string_view picked;
    };
    // In the third row LC_ALL settles the matter although it names no language: "C.UTF-8" gives
    // English, and the German in LC_MESSAGES is not looked at.
    const Env envs[] = {
        {nullptr, nullptr, "es_ES.UTF-8", "es"},
        {nullptr, "de_DE.UTF-8", "es_ES.UTF-8", "de"},
        {"C.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "en"},
        {"", "", "de_CH.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Env& env : envs) {
        // The environment belongs to the whole process, so each row sets or removes all three
        // variables. Otherwise the LC_ALL of one row would still decide the next.
        const std::pair<const char*, const char*> vars[] = {
            {"LC_ALL", env.all}, {"LC_MESSAGES", env.messages}, {"LANG", env.lang}};
        for (const auto& [name, value] : vars)
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        EXPECT_EQ(kLanguages[game::PickLanguage(game::LanguagesFromEnvironment())].code, env.picked)
            << (env.messages ? env.messages : "-") << " " << (env.lang ? env.lang : "-");
    }
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
}

TEST_F(StringsTest, TheSystemLanguagePlaysUntilThePlayerPicksOneWhichStays) {
    // Given before Start, so the game comes up with these preferences already known.
    game::SetSystemLanguages({"de-DE", "en"});
    Start();
    EXPECT_EQ(game::CurrentLanguage(), "de");
    hints().Open();
    EXPECT_EQ(hints().title->string(), "Tipp 1 von 3: ein Anstoß");
    hints().Close();

    // The number is an index into kLanguages, so putting a language in before Spanish would change
    // what these tests pick.
    game::ChooseLanguage(2); // Spanish, over the system's German
    // After a new launch only the saved choice can account for Spanish, since the system's list
    // still begins with German.
    Relaunch();
    EXPECT_EQ(game::CurrentLanguage(), "es");
    Start();
    hints().Open();
    EXPECT_EQ(hints().title->string(), "Pista 1 de 3: un empujón");
    // The store holds the index plus one: Spanish, index 2, is saved as 3.
    EXPECT_EQ(engine().store().getInteger(game::kKeyLanguage), 3);
}

TEST_F(StringsTest, AKeyMissingFromALanguageIsTakenFromEnglishWithOneWarning) {
    // A pack of two tables: English as shipped, German without the hint card's title.
    const std::filesystem::path pack = dataDir / "pack";
    std::filesystem::create_directories(pack);
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_ASSET_DIR) / "Strings_en.txt", pack / "Strings_en.txt");
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before Launch reads it.
    std::ofstream(pack / "Strings_de.txt") << "language.name = Deutsch\nhint.level1 = ein Anstoß\n";
    assetDirectory = pack.string();
    game::SetSystemLanguages({"de"});
    Launch();
    EXPECT_EQ(game::Tr("language.name"), "Deutsch");
    // Asked for twice on purpose: both calls must give the English words, while the count below
    // allows only one warning.
    EXPECT_EQ(game::Tr("hint.show_more"), "Show more");
    EXPECT_EQ(game::Tr("hint.show_more"), "Show more");
    EXPECT_EQ(warningsAbout("hint.show_more"), 1);
    // The fallback works key by key: the title's pattern comes from English while the level's name
    // in it is still German.
    EXPECT_EQ(game::Tr("hint.title", {{"level", "1"}, {"levels", "3"}, {"name", game::Tr("hint.level1")}}),
              "Hint 1 of 3: ein Anstoß");
    // A key no language has shows as itself, also said once.
    EXPECT_EQ(game::Tr("no.such_key"), "no.such_key");
    EXPECT_EQ(game::Tr("no.such_key"), "no.such_key");
    EXPECT_EQ(warningsAbout("no.such_key"), 1);
}

TEST_F(StringsTest, EveryWordOfTheHintCardFitsItsBoxInEveryLanguageAtEveryShape) {
    std::vector<engine::Size> shapes(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    shapes.push_back({844, 390}); // a phone held sideways
    // Every language is tried at every shape with a fresh start, so no size or wording is carried
    // over from the round before.
    for (std::size_t language = 0; language < kLanguages.size(); ++language) {
        for (const engine::Size window : shapes) {
            SCOPED_TRACE(std::string(kLanguages[language].code) + " at " + gametest::ShapeName(window));
            Start(window);
            game::ChooseLanguage(language);
            game::HintLayer& layer = hints();
            // The two checks hold each other in place. Text shrunk far enough would fit any box,
            // so its drawn height must also stay above a set share of the design size at the
            // card's scale. The 0.01 only takes up float rounding.
            auto check = [&](engine::Text& text, game::TextBox box, float designSize) {
                EXPECT_TRUE(game::Fits(text, box))
                    << text.string() << ": " << text.contentSize().width << " by " << text.contentSize().height
                    << " in " << box.width << " by " << box.height;
                EXPECT_GE(text.pixelHeight(), designSize * layer.cardScale() * game::kSmallestTextShare - 0.01f);
            };
            // Levels count from 1, as do the keys: level 1 takes its name from "hint.level1".
            for (int level = 1; level <= game::HintLayer::kLevels; ++level) {
                layer.SetTitle(game::Tr("hint.title", {{"level", std::to_string(level)},
                                                       {"levels", std::to_string(game::HintLayer::kLevels)},
                                                       {"name", game::Tr("hint.level" + std::to_string(level))}}));
                check(*layer.title, layer.titleBox(), game::HintLayer::kTitleSize);
                for (const game::HintStep& step : game::HintSteps()) {
                    // The longest lead the card puts before a step's words.
                    const std::string words =
                        game::Tr("hint.waits_elsewhere") + " " +
                        game::HintText(step, level,
                                       game::Tr("move.ball_to_place", {{"ball", game::Tr("ball.dark_pink")}}));
                    layer.SetBody(words);
                    check(*layer.body, layer.bodyBox(), game::HintLayer::kBodySize);
                }
            }
            layer.SetBody(game::Tr("hint.game_over"));
            check(*layer.body, layer.bodyBox(), game::HintLayer::kBodySize);
            // The same label shows each of these in turn, so all three must fit the one box.
            for (const char* key : {"hint.show_more", "hint.solve_for_me", "hint.stop"}) {
                layer.SetLabel(*layer.moreLabel, game::Tr(key), layer.cardScale());
                check(*layer.moreLabel, layer.labelBox(), game::HintLayer::kLabelSize);
            }
        }
    }
}

TEST_F(StringsTest, EveryPicturesWordsFitTheirRoomOnItInEveryLanguageAtEveryShape) {
    std::vector<engine::Size> shapes(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    shapes.push_back({844, 390});
    for (const game::PictureWordsRow& row : game::PictureWordsTable()) {
        // The room lies on the picture.
        const auto* asset = quorvane::assets::findAsset(row.picture);
        // The asset is dereferenced on the next lines, so a picture name with no asset has to end
        // the test here.
        ASSERT_NE(asset, nullptr) << row.picture;
        EXPECT_LE(row.box.width, asset->width) << row.picture;
        EXPECT_LE(row.box.height, asset->height) << row.picture;
        // The row's position is the middle of its box, so half the size lies on either side. A box
        // 200 wide placed at x 150 spans 50 to 250 and would fail on a picture 240 wide, though
        // its width alone is small enough.
        EXPECT_GE(row.at.x - row.box.width / 2, 0) << row.picture;
        EXPECT_LE(row.at.x + row.box.width / 2, asset->width) << row.picture;
        EXPECT_GE(row.at.y - row.box.height / 2, 0) << row.picture;
        EXPECT_LE(row.at.y + row.box.height / 2, asset->height) << row.picture;
    }
    for (const engine::Size window : shapes) {
        Start(window);
        const float scale = game::DesignScales::For(window).scaleMin;
        for (std::size_t language = 0; language < kLanguages.size(); ++language) {
            // The game is started once for each shape and the language changed while it runs, so
            // the words are made after the switch.
            game::ChooseLanguage(language);
            for (const game::PictureWordsRow& row : game::PictureWordsTable()) {
                SCOPED_TRACE(std::string(row.key) + " in " + std::string(kLanguages[language].code) + " at " +
                             gametest::ShapeName(window));
                auto sprite = engine::Sprite::create(row.picture);
                sprite->setScale(scale);
                room().addChild(sprite);
                game::AddPictureWords(*sprite);
                ASSERT_EQ(sprite->children().size(), 1u);
                auto* words = engine::kindCast<game::PictureWords>(sprite->children().front().get());
                ASSERT_NE(words, nullptr);
                // A picture can carry more than one row. The one under test is found by its
                // address, which works because the words keep pointers into the same table this
                // loop walks, and texts()[i] belongs to rows()[i].
                bool found = false;
                for (std::size_t i = 0; i < words->rows().size(); ++i) {
                    if (words->rows()[i] != &row) continue;
                    found = true;
                    const engine::Text& text = *words->texts()[i];
                    // A row with a live function takes its words from that call instead of from
                    // the string table.
                    EXPECT_EQ(text.string(), row.live ? row.live() : game::Tr(row.key));
                    EXPECT_TRUE(game::Fits(text, row.box))
                        << text.string() << ": " << text.contentSize().width * text.scaleX() << " by "
                        << text.contentSize().height * text.scaleY() << " in " << row.box.width << " by "
                        << row.box.height;
                    // Drawn at the window's own pixels, no smaller than the floor.
                    EXPECT_GE(text.pixelHeight(), row.size * scale * game::kSmallestTextShare - 0.01f);
                }
                EXPECT_TRUE(found);
                // Taken out again so that the sprites of all languages and rows don't pile up in
                // the room.
                sprite->removeFromParent(true);
            }
        }
    }
}

TEST_F(StringsTest, TheButtonsWordsFollowTheLanguageAndTheirPicture) {
    Launch({1136, 640});
    seconds(2.1);
    auto* menu = engine::kindCast<game::MainMenu>(engine().runningScene()->children().front().get());
    ASSERT_NE(menu, nullptr);
    // Tells two cases apart: "(none)" means the node has no words child at all, an empty string
    // that the child is there but has nothing to show.
    auto wordsOn = [](const engine::Node& node) -> std::string {
        for (const auto& child : node.children())
            if (auto* words = engine::kindCast<game::PictureWords>(child.get()))
                return words->texts().empty() ? "" : words->texts().front()->string();
        return "(none)";
    };
    EXPECT_EQ(wordsOn(*menu->playButton), "PLAY");
    game::ChooseLanguage(2);
    // The words are not rebuilt by the call that changes the language or the picture being checked
    // here; a frame is run before they are read.
    frames(1);
    EXPECT_EQ(wordsOn(*menu->playButton), "JUGAR");
    // A picture swapped for one without words shows none; swapped back, they return.
    auto sprite = engine::Sprite::create("Clue_3_3_7-ipad.png");
    menu->addChild(sprite);
    game::AddPictureWords(*sprite);
    EXPECT_EQ(wordsOn(*sprite), "encuentra las tres figuras");
    sprite->setPicture("Clue_3_3_5-ipad.png");
    frames(1);
    EXPECT_EQ(wordsOn(*sprite), "abierto");
    sprite->setPicture("BT_Hint_1_1-ipad.png");
    frames(1);
    // Empty rather than "(none)": the words child stays on the sprite, which is how the words can
    // come back with a later picture.
    EXPECT_EQ(wordsOn(*sprite), "");
    // The words fade with their picture.
    sprite->setPicture("Clue_3_3_7-ipad.png");
    sprite->setOpacity(100);
    frames(1);
    auto* words = engine::kindCast<game::PictureWords>(sprite->children().front().get());
    ASSERT_EQ(words->texts().size(), 1u);
    EXPECT_EQ(words->texts().front()->opacity(), 100);
}

} // namespace
