// SPDX-License-Identifier: MIT
// The game as a position file of the gomoku tournament tools, written as the game goes.
//
// A position file is plain text with CR LF line ends: a header line giving the board's size,
// one line a move, "x,y,time" (x the column and y the row, both 1..20 from the top left; time
// the milliseconds the move took), in the order they were played, the first move X's, then a
// footer: the names of the first and the second player and "-1". A reader takes the moves up to
// the first line that is not a move, so a file cut off after any move still holds the game so
// far.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

// The first line of every record.
inline constexpr const char* kRecordHeader = "Piskvorky 20x20, 11:11, 0";

// One move's line, without its line end: "10,10,1500".
std::string RecordMoveLine(int column, int row, uint64_t milliseconds);
// The lines after the moves, each with its line end.
std::string RecordFooter();

// The file that the first game of a run goes to is `path`; game n (from 2) goes to `path` with
// "-n" put before its extension ("game.psq", "game-2.psq", ...), so that each file holds one
// game, as the tools read them.
std::string RecordPathOfGame(const std::string& path, int game);

// Writes the record of each game of the run from the game's announcements. Every move is
// written and flushed when it is announced, so nothing is lost when the program ends.
struct GameRecordFile {
  std::string path;  // as given; empty: no record
  std::FILE* file = nullptr;
  int game = 0;             // the game (board) whose file is open, from 1
  int moves = 0;            // moves written into it
  bool finished = true;     // its footer is written
  uint64_t lastMoveMs = 0;  // when the previous move (or the board) came
  int failed = 0;           // errno of the first failure, 0 while all went well
  std::string failedPath;   // the file it happened on

  // Opens the first game's file (and writes its header); false when it cannot be created.
  bool Open(const std::string& recordPath, uint64_t nowMs);
  void Apply(const GameEvent& event, uint64_t nowMs);
  // The footer of a game still open, then the file closed; false (after saying so on standard
  // error) when something could not be written.
  bool Close();

 private:
  bool StartGame(uint64_t nowMs);
  void Write(const std::string& text);
  void Finish();
  void CloseGame();
};
