/*
 * Plays the game to its end by doing what the hint card highlights. Each pass of FollowHints finds
 * the running room's hint layer, clears what stands over it, opens the card to its last level,
 * notes the rings, closes the card and makes the tap or drag. It reads the layers' state directly
 * but acts through the Host's touches, as a player would.
 */
#include "hint_player.h"

#include "stop_signal.h"

#include "app/progress.h"
#include "app/screen_info.h"
#include "hints/hint_layer.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"
#include "rooms/room.h"

#include <engine/engine.h>

namespace quorvane {
namespace {

// Relies on the room being the scene's first child; a screen of another kind gives null. The
// pointer is fetched anew in each pass, since a move may change the room.
game::HintLayer* hintLayer() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    auto* room = engine::kindCast<game::Room>(scene->children().front().get());
    return room ? room->hintLayer.get() : nullptr;
}

// A node's position is in its parent's space, while touches need window points.
engine::Vec2 at(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

} // namespace

// mostTouches limits the passes, not the single taps: opening the card, raising its level, closing
// it and making the move count as one. On false, error says why.
bool FollowHints(Host& host, std::string& error, int mostTouches) {
    int idle = 0;
    for (int touches = 0; touches < mostTouches; ++touches) {
        if (game::Index_Replay == 1 && game::DescribeRunningScreen().screen == "MainMenu") return true;
        if (StopSignal() != 0) {
            error = "stopped by a signal";
            return false;
        }
        game::HintLayer* hints = hintLayer();
        if (!hints) {
            // The title screen has no hint button; its play button is the way in (after its lock).
            if (game::DescribeRunningScreen().screen == "MainMenu") {
                WaitFor(host, 2.1);
                const game::Hint hint = game::CurrentHint();
                if (hint.move.kind == game::HintMove::Kind::Tap) TapAt(host, hint.move.from);
                WaitFor(host, 0.2);
                continue;
            }
            error = "no hint button on " + std::string(game::DescribeRunningScreen().screen);
            return false;
        }
        // The options panel (or what it opened) stands over the card: its way out first.
        if (game::OptionsLayer* options = game::OptionsLayer::OfRunningScreen(); options && options->WayOut()) {
            // Starts a new pass, as closing one panel may uncover another.
            TapAt(host, at(*options->WayOut()));
            continue;
        }
        // An open item closer stands above the hint layer (z-order 25 over 20), so it is dismissed
        // first.
        if (auto* room = engine::kindCast<game::Room>(hints->parent());
            room && room->itemCloser && room->itemCloser->isOpen())
            TapAt(host, at(*room->itemCloser->shade));
        // A card still open is closed first, so that the hint button opens it afresh.
        if (hints->isOpen()) TapAt(host, at(*hints->closeButton));
        TapAt(host, at(*hints->hintButton));
        if (!hints->isOpen()) {
            error = "the hint button did not open the card";
            return false;
        }
        while (hints->level() < game::HintLayer::kLevels && hints->moreButton->isVisible())
            TapAt(host, at(*hints->moreButton));
        // Copied while the card is open, because the move is made only after it has closed.
        const bool shown = hints->ring->isVisible();
        const engine::Vec2 from = hints->ring->position(), to = hints->dropRing->position();
        const bool isDrag = hints->dropRing->isVisible();
        TapAt(host, at(*hints->closeButton));
        if (!shown) {
            // Counts passes since the last highlight and gives up on the 201st, after at least 200
            // waits of 0.3 s, or 60 s.
            if (++idle > 200) {
                error = "the card highlighted nothing for a long time (close-up " +
                        std::to_string(game::DescribeRunningScreen().closeup) + ", " +
                        std::string(game::DescribeRunningScreen().screen) + ")";
                return false;
            }
            WaitFor(host, 0.3);
            continue;
        }
        idle = 0;
        if (isDrag)
            DragFromTo(host, from, to);
        else
            TapAt(host, from);
        WaitFor(host, 0.9); // moves and rolls take 0.8 s and lock touch meanwhile
    }
    error = "the game was not finished within " + std::to_string(mostTouches) + " touches";
    return false;
}

} // namespace quorvane
