// SPDX-License-Identifier: MIT
#include "platform/game_record.h"

#include <cerrno>
#include <cstring>

namespace {

// Writes each board's moves as text to a file of its own, driven by the announcements passed to
// Apply. A new board closes the previous file, footer included, and opens the next, a move adds a
// line, and a win adds the footer. The first failure is kept in failed and failedPath while play
// goes on, and Open or Close reports it. Open has to come first, since Apply does nothing while
// path is empty.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::string RecordMoveLine(int column, int row, uint64_t milliseconds) {
  return std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(milliseconds);
}

std::string RecordFooter() {
  return std::string("player") + kLineEnd + "gomoku20" + kLineEnd + "-1" + kLineEnd;
}

// The number goes before the last dot of the file name: "runs.d/game.psq" with game 2 gives
// "runs.d/game-2.psq". For "runs.d/game" the dot at 6 - 2 = 4 lies before the name's start at 7,
// so the number goes at the end: "runs.d/game-3".
std::string RecordPathOfGame(const std::string& path, int game) {
  if (game <= 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A dot that starts the name (".psq") or stands in a folder's name is no extension.
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(game) + path.substr(dot);
}

bool GameRecordFile::Open(const std::string& recordPath, uint64_t nowMs) {
  path = recordPath;
  game = 0;
  if (StartGame(nowMs)) return true;
  std::fprintf(stderr, "gomoku20: cannot write %s: %s\n", failedPath.c_str(),
               std::strerror(failed));
  // Cleared once reported, so that a later Close does not report the same failure again.
  failed = 0;
  return false;
}

// The number is used up even when the file cannot be opened. finished then stays true, so moves
// are ignored until the next board.
bool GameRecordFile::StartGame(uint64_t nowMs) {
  ++game;
  const std::string name = RecordPathOfGame(path, game);
  file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) {
    if (failed == 0) {
      failed = errno;
      failedPath = name;
    }
    return false;
  }
  moves = 0;
  finished = false;
  lastMoveMs = nowMs;
  Write(std::string(kRecordHeader) + kLineEnd);
  return true;
}

void GameRecordFile::Write(const std::string& text) {
  if (file == nullptr) return;
  // Cleared first so that an errno left by an earlier call is not taken for this failure; EIO
  // stands in when the library sets none.
  errno = 0;
  if ((std::fputs(text.c_str(), file) < 0 || std::fflush(file) != 0) && failed == 0) {
    failed = errno != 0 ? errno : EIO;
    failedPath = RecordPathOfGame(path, game);
  }
}

void GameRecordFile::Finish() {
  if (finished) return;
  Write(RecordFooter());
  finished = true;
}

void GameRecordFile::Apply(const GameEvent& event, uint64_t nowMs) {
  if (path.empty()) return;
  switch (event.kind) {
    case EventKind::kNewBoard:
      // A board that had no move yet keeps its file: the new game starts in it afresh.
      if (file != nullptr && moves == 0) {
        finished = false;
        lastMoveMs = nowMs;
        return;
      }
      // Has to run before StartGame, which overwrites both file and game.
      CloseGame();
      StartGame(nowMs);
      return;
    case EventKind::kMove:
      if (finished) return;
      // Time since the previous move or the board's start: a board at 5000 and a move at 6500 give
      // 1500.
      Write(RecordMoveLine(event.column, event.row, nowMs - lastMoveMs) + kLineEnd);
      lastMoveMs = nowMs;
      ++moves;
      return;
    case EventKind::kWin:
      Finish();
      return;
    default:
      return;
  }
}

void GameRecordFile::CloseGame() {
  if (file == nullptr) return;
  // Adds the footer to a game broken off without a win; after a win it does nothing.
  Finish();
  if (std::fclose(file) != 0 && failed == 0) {
    failed = errno;
    failedPath = RecordPathOfGame(path, game);
  }
  file = nullptr;
}

bool GameRecordFile::Close() {
  CloseGame();
  if (failed == 0) return true;
  std::fprintf(stderr, "gomoku20: cannot write %s: %s\n", failedPath.c_str(),
               std::strerror(failed));
  failed = 0;
  return false;
}
