// The JSON lines of scripted runs are valid UTF-8 whatever the game holds: a text of broken
// UTF-8 shows its bytes as replacement characters, its good characters as they are.
#include "game_fixture.h"

#include "script_runner.h"

#include <engine/engine.h>
#include <engine/escape.h>
#include <engine/text.h>

namespace {

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = engine::Utf8SequenceLength(text.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

class ScriptJsonTest : public gametest::GameTest {};

TEST_F(ScriptJsonTest, NodesAndStateAreValidUtf8WhateverTheTextsHold) {
    Launch();
    auto text = engine::Text::create("DejaVuSans.ttf", 20, "caf\xe9 \xc3\xa9t\xc3\xa9 \xed\xa0\x80 \x01\"\\");
    engine().runningScene()->addChild(text);
    const std::string nodes = quorvane::NodesJson();
    EXPECT_TRUE(validUtf8(nodes));
    EXPECT_NE(nodes.find("\"text\":\"caf\\ufffd \xc3\xa9t\xc3\xa9 \\ufffd\\ufffd\\ufffd \\u0001\\\"\\\\\""),
              std::string::npos)
        << nodes;
    EXPECT_TRUE(validUtf8(quorvane::StateJson()));
}

} // namespace
