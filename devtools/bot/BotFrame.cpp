/*
 * Stamps journal entries with the frame's clock, and notes also with the gold read from the scene.
 */
#include "devtools/bot/BotFrame.h"

#include "devtools/bot/BotJournal.h"
#include "devtools/bot/BotScreen.h"

namespace devtools {

void BotFrame::Note(const std::string& text) const {
    journal.Note(time, BotScreen::Gold(scene), text);
}

void BotFrame::Bought(const std::string& what) const {
    journal.Bought(time, what);
}

}  // namespace devtools
