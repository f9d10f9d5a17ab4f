// `ostmere --headless --bot [--waves N]`: a headless game played by the bot through the real
// interface (clicks and drags on named elements and board cells, exactly as scripted play does),
// printing one line of JSON per finished wave and a summary line at the end.
#pragma once

#include <iosfwd>

#include "app/game_app.h"

namespace Ostmere::Bot {

struct BotOptions {
    int waves = 50;
    // A wave that runs longer than this many game seconds is a stuck game, not a slow one.
    double stuckSeconds = 900;
    // Frames between two looks at the screen: a player acts a few times a second, not every frame.
    int thinkFrames = 6;
    // Every action, with what the bot saw, on the error stream (OSTMERE_BOT_TRACE=1 sets it).
    bool trace = false;
};

// Plays until `waves` waves have finished (won or lost). Without a data folder in `app` the bot
// plays a fresh record in a temporary folder, so it never touches the player's own save.
// Returns 0 after a complete run, 1 when the game got stuck.
int RunBot(App::AppOptions app, const BotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Ostmere::Bot
