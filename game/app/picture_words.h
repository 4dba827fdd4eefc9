// The words that stand on pictures: the captions of boards and signs, and the labels of the
// buttons. The pictures are plain; the words are engine texts from the string table, laid on the
// picture where its table row says, so that they are translated and stay sharp at every size.
//
// AddPictureWords puts a PictureWords node on a sprite or a button whose picture has words. It
// follows its picture: when the picture changes (a lock's window opening) or the language does
// (the options), its words change with it, within the frame.
#pragma once

#include "app/text_fit.h"

#include <engine/node.h>
#include <engine/text.h>
#include <engine/texture.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

struct PictureWordsRow {
    const char* picture; // the picture's file
    const char* key;     // the words, in the string table
    engine::Vec2 at;     // their centre, in the picture's pixels from its top-left corner, y down
    TextBox box;         // the room they have there, in the picture's pixels
    float size;          // their design height, in the picture's pixels
    engine::Color ink;
    bool shadow = true; // a dark shadow under light words
    // Words that change while they are shown (the finale's record): asked every frame, in place
    // of the key's text.
    std::string (*live)() = nullptr;
};

// Every picture with words, one row for each line of words (a picture may have several).
std::span<const PictureWordsRow> PictureWordsTable();
bool HasWords(const std::string& picture);

class PictureWords : public engine::Node {
public:
    static std::shared_ptr<PictureWords> create();

    // The words shown now, one text a row of the picture, and those rows.
    const std::vector<std::shared_ptr<engine::Text>>& texts() const { return texts_; }
    const std::vector<const PictureWordsRow*>& rows() const { return rows_; }
    // Sets the words again when the picture, its size or opacity, or the language has changed,
    // or live words have (a watch of every frame, run only when Due()).
    void Sync();
    bool Due() const;
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<PictureWords>() || engine::Node::isKind(kind);
    }

private:
    void FollowOpacity(int opacity);
    void SetWords(engine::Text& text, const PictureWordsRow& row, const std::string& words);
    std::string picture_;
    const engine::Texture* texture_ = nullptr;
    int opacity_ = -1;
    std::size_t language_ = SIZE_MAX;
    float scale_ = 0; // the picture's scale to the window when its words were made
    std::vector<const PictureWordsRow*> rows_;
    std::vector<std::shared_ptr<engine::Text>> texts_;
};

// Puts the words of its picture on `node` (a sprite or an image button) when the picture has
// words and the node has none yet; the words it has follow the picture from then on.
void AddPictureWords(engine::Node& node);

// The picture a sprite or a button shows now ("" for other nodes).
std::string PictureOf(const engine::Node& node);

} // namespace game
