// SPDX-License-Identifier: MIT
// The headless backend: an in-memory screen, scripted input and a virtual clock.
//
// Script lines (a line whose first non-blank character is # is a comment; so
// is the rest of a line from a " #" on, except for `type`):
//   mouse X Y      pointer to screen pixel X, Y (0..639, 0..479)
//   down / up      left button;  rdown / rup  right button
//   click X Y      move there, press, hold until the program saw the press, release
//   key NAME       one key: a printable character, or Enter Esc Backspace Tab Space
//                  Delete Left Right Up Down Home End PgUp PgDn Insert F1..F10 F12
//   type TEXT      the rest of the line as key presses (UTF-8, sent as code page 437)
//   bytes N ...    raw console bytes 0..255 (an Alt key is 0 and its scan code)
//   wait MS        MS milliseconds of virtual time pass
//   shot FILE      PNG of what the user sees (the pointer included while visible)
//   screen FILE    PNG of the framebuffer alone
//
// Each command is applied once the program has finished reacting to the
// previous one: its input was taken in (keys read, the button state seen by a
// query) and the program then polled a number of times without drawing, or
// went on drawing for a second of virtual time (a held button that repeats its
// press animation). Input the program leaves alone for a second of virtual time
// counts as taken (keys stay queued until it reads them), so every run ends.
//
// The script file is read a line at a time as the run goes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

// Virtual time that one input query takes: the pacing of the polling loops.
inline constexpr uint64_t kPollMicros = 500;
// Quiet polls (nothing drawn, no input taken) that count as waiting for input.
inline constexpr int kQuietPolls = 16;
// Quiet polls after which a `wait` passes at once: the program waits for input. A loop that
// counts its passes changes the screen well within this (the text cursor every 1000 passes),
// so that such a loop still runs every pass of a wait.
inline constexpr int kIdlePolls = 20000;
// Virtual time after which input that the program never looks at counts as seen.
inline constexpr uint64_t kUnseenInputMicros = 1'000'000;

struct HeadlessHooks {
  // Called when a script command is about to be applied (the program is
  // waiting for input). Test harnesses check invariants here.
  void (*idle)(int commandIndex) = nullptr;
  // Replaces writing the PNG for `shot` / `screen` when set.
  void (*shot)(const std::string& name, bool withPointer) = nullptr;
  // Called when the script has run out: may put more script lines into `text`
  // (they are parsed and applied next); returning false ends the script.
  bool (*more)(std::string& text) = nullptr;
  // Called at the end, before the process exits; scriptEnded when the script ran out.
  void (*end)(int exitCode, bool scriptEnded) = nullptr;
};

struct HeadlessOptions {
  std::string scriptPath;    // the script's file, read as the run goes; empty: scriptText
  std::string scriptText;    // the script itself, when there is no file
  std::string scriptName;    // for messages
  std::string soundLogPath;  // empty: no log
  std::string eventsPath;    // the announcements, one line each (see EventLine); empty: none
  std::string recordPath;    // the game record (see GameRecordFile); empty: none
  bool noMouse = false;
  // Every poll of a long wait runs, also once the program waits for input (the tests compare
  // the two ways).
  bool pollThrough = false;
  HeadlessHooks hooks;
};

// The exit code of a run in which the game went on changing things after the window's pacer
// would have put it to sleep until input (see PacerShadow in headless.cpp).
inline constexpr int kMissedWakeExit = 70;

Backend* MakeHeadlessBackend(const HeadlessOptions& options);

// What the window's pacer would have done over the run so far, on the polls of the virtual
// clock: the polls it would have run (none while it sleeps until input) and its wake-ups.
struct HeadlessPacerCounts {
  uint64_t polls = 0;
  uint64_t wakeups = 0;
};
HeadlessPacerCounts HeadlessPacer();
// Virtual time of the headless backend in microseconds.
uint64_t HeadlessTimeMicros();
