// SPDX-License-Identifier: MIT
#include "game/state.h"

#include <cstring>

namespace {

// Builds the start state in one place, so that program start and a later reset give the same
// values.
GameState InitialGameState() {
  GameState g;
  // Has to come before the names are set, as it would wipe them.
  std::memset(static_cast<void*>(&g), 0, sizeof g);
  g.playerName = "Hrac";
  g.cpuName = "Computer";
  return g;
}

}  // namespace

GameState gGame = InitialGameState();

void ResetGameState() {
  gGame = InitialGameState();
}

std::string NumberText(int16_t n) {
  return std::to_string(n);
}
