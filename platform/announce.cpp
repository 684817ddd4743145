// SPDX-License-Identifier: MIT
#include "platform/announce.h"

#include <cstdio>
#include <string_view>

namespace {

std::string_view WhoName(Who who) {
  return who == Who::kPlayer ? "player" : "computer";
}

// Works byte by byte, so a character of several bytes becomes several escapes: the text `a"`
// followed by byte 0xE9 gives `"a\"\xE9"`.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, a byte from 0x80 up would be negative: the range test would take it
    // for a control code and %02X would print more than two digits.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      // Backslash, x, two hex digits and the terminating zero: exactly five.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + '"';
}

// The text without the blanks that centre it in its box.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Still a view into the caller's characters, so it must not outlive them; a text of blanks alone
  // comes back empty.
  return text;
}

std::string Cell(int column, int row) {
  return std::to_string(column) + "," + std::to_string(row);
}

}  // namespace

std::string EventLine(const GameEvent& e) {
  switch (e.kind) {
    case EventKind::kNewBoard:
      return "board";
    case EventKind::kMove:
      return "move " + std::string(WhoName(e.who)) + " " + std::to_string(e.column) + " " +
             std::to_string(e.row);
    case EventKind::kWin:
      return "win " + std::string(WhoName(e.who)) + " " + std::to_string(e.playerScore) + " " +
             std::to_string(e.computerScore);
    case EventKind::kMessage:
      return "message " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kQuestion:
      return "question " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kEntry:
      return "entry " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kAnswered:
      return "answered";
    case EventKind::kPanel:
      // An empty text is the sign that the panel closed; Narration::Apply reads it the same way.
      return e.text.empty() ? "panel closed"
                            : "panel " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kColour:
      return "colour " + std::string(e.who == Who::kPlayer ? "X" : "O") + " " +
             std::to_string(e.colour);
  }
  // Reached only by a kind that no case above handles.
  return "";
}

// The comparison is exact, blanks and case included, and the first match wins. An empty result
// means the text has no entry, which Title takes as the cue to show it alone.
std::string_view TitleWords::MeaningOf(std::string_view text) const {
  for (const ShortMeaning& m : meanings) {
    if (m.text == text) return m.meaning;
  }
  return {};
}

void Narration::Apply(const GameEvent& e) {
  switch (e.kind) {
    case EventKind::kNewBoard:
      // Only the cells are forgotten. A win stays set, so the title goes on showing its score on
      // the new board until the first move.
      playerColumn = playerRow = computerColumn = computerRow = 0;
      break;
    case EventKind::kMove:
      won = false;
      if (e.who == Who::kPlayer) {
        playerColumn = e.column;
        playerRow = e.row;
      } else {
        computerColumn = e.column;
        computerRow = e.row;
      }
      break;
    case EventKind::kWin:
      won = true;
      winner = e.who;
      playerScore = e.playerScore;
      computerScore = e.computerScore;
      break;
    case EventKind::kMessage:
    case EventKind::kQuestion:
    case EventKind::kEntry:
      waiting = e.kind;
      // Without the trimming, a text padded for its box would not match its entry in MeaningOf.
      // The member is a string, so it keeps its own copy after the event is gone.
      waitingText = Trimmed(e.text);
      waitingKeys = e.keys;
      break;
    case EventKind::kAnswered:
      // This value is what AtTheBoard() tests, so the title drops the dialog and can show an open
      // panel again.
      waiting = EventKind::kAnswered;
      waitingText.clear();
      waitingKeys.clear();
      break;
    case EventKind::kPanel:
      panel = !e.text.empty();
      panelText = e.text;
      // Cleared on opening as well as on closing, so a colour stepped in an earlier visit does not
      // show up in the next one.
      stepped.clear();
      break;
    case EventKind::kColour:
      stepped = std::string(e.who == Who::kPlayer ? "X" : "O") + " " + std::to_string(e.colour);
      break;
  }
}

namespace {

// How the dialog on the screen is answered, in the title's words: the dialogs' own keys
// ("a/Enter=ANO n/Esc=NIE") as they are when the words do not know them.
std::string KeysInWords(EventKind kind, std::string_view keys, const TitleWords& w) {
  // The whole key string has to match; a question with other keys falls through to the last line
  // and shows them in brackets.
  if (kind == EventKind::kQuestion && keys == "a/Enter=ANO n/Esc=NIE") {
    return "a/Enter " + std::string(w.yes) + ", n/Esc " + std::string(w.no);
  }
  if (kind == EventKind::kMessage && keys == "Enter=OK") return std::string(w.closes);
  if (kind == EventKind::kEntry) return std::string(w.type);
  return "(" + std::string(keys) + ")";
}

}  // namespace

std::string Narration::Title(const TitleWords& w) const {
  std::string title = "gomoku20";
  std::string play;
  // A win takes the place of the last moves: with the English words and a score of 2 to 1, the
  // player's win reads "you won, 2:1".
  if (won) {
    play = std::string(winner == Who::kPlayer ? w.youWon : w.computerWon) + ", " +
           std::to_string(playerScore) + ":" + std::to_string(computerScore);
  } else if (playerColumn != 0) {
    play = std::string(w.you) + " " + Cell(playerColumn, playerRow);
    if (computerColumn != 0) {
      play += ", " + std::string(w.computer) + " " + Cell(computerColumn, computerRow);
    }
  }
  // Before the first move there is nothing to add, and the title stays without a dangling dash.
  if (!play.empty()) title += " - " + play;
  if (panel && AtTheBoard()) {
    // The options panel, with what its keys do, and the colour stepped last.
    const std::string_view meaning = w.MeaningOf(panelText);
    title += " - " + panelText + (meaning.empty() ? "" : " - " + std::string(meaning)) + " " +
             std::string(w.panelKeys);
    if (!stepped.empty()) title += " - " + std::string(w.colourOf) + " " + stepped;
  }
  if (!AtTheBoard()) {
    const std::string_view meaning = w.MeaningOf(waitingText);
    const std::string keys = KeysInWords(waiting, waitingKeys, w);
    title += " - " + waitingText;
    // With a meaning, the keys follow it after a dash; without one, an entry puts a colon before
    // its keys and the other kinds a space, so an entry titled "MENO" reads "MENO: type, Enter".
    title += meaning.empty() ? (waiting == EventKind::kEntry ? ": " : " ") + keys
                             : " - " + std::string(meaning) + " " + keys;
  }
  return title;
}
