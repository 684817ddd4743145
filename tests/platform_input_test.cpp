// SPDX-License-Identifier: MIT
// Mouse buttons and the positions they are reported at, the pointer's mapping from the window, the
// pacing of polls and the headless script reader, all without a window or a real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/backend_core.h"
#include "platform/button_queue.h"
#include "platform/headless/headless.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/pointer_input.h"
#include "platform/viewport.h"
#include "support/reset.h"

namespace {

// Applies a script of window events ('D' press, 'U' release) and questions
// ('?'), and returns the answers as 'd'/'u'.
std::string RunScript(ButtonQueue& q, const std::string& script) {
  std::string answers;
  for (char c : script) {
    if (c == 'D') q.Push(true);
    if (c == 'U') q.Push(false);
    if (c == '?') answers += q.Query() ? 'd' : 'u';
  }
  return answers;
}

TEST(ButtonQueue, EveryStateIsSeenOnceAtLeast) {
  struct Case {
    const char* name;
    const char* script;
    const char* answers;
  };
  const Case cases[] = {
      {"nothing happens", "???", "uuu"},
      {"a held press", "?D??U??", "udduu"},
      {"press and release in one batch", "?DU???", "uduu"},
      {"two quick clicks in one batch", "DUDU?????", "duduu"},
      {"a doubled press is one press", "DD???U??", "ddduu"},
      {"a release without a press changes nothing", "U??", "uu"},
      {"a release arriving while the press is unseen", "D?U?D?U?", "dudu"},
  };
  for (const Case& c : cases) {
    ButtonQueue q;
    EXPECT_EQ(RunScript(q, c.script), c.answers) << c.name;
  }
}

TEST(ButtonQueue, LatestIsTheStateOnceEverythingIsApplied) {
  ButtonQueue q;
  q.Push(true);
  q.Push(false);
  q.Push(true);
  EXPECT_TRUE(q.Latest());
  EXPECT_TRUE(q.Query());
  EXPECT_FALSE(q.Query());
  EXPECT_TRUE(q.Query());
  EXPECT_TRUE(q.Query());
  EXPECT_TRUE(q.Latest());
}

TEST(ButtonQueue, AFloodOfTapsIsBoundedAndEndsInTheRightState) {
  ButtonQueue q;
  for (int i = 0; i < 1000; ++i) {
    q.Push(true);
    q.Push(false);
  }
  q.Push(true);
  EXPECT_LE(q.pending, ButtonQueue::kMaxPending);
  int presses = 0;
  bool last = false;
  for (int i = 0; i < 2 * ButtonQueue::kMaxPending; ++i) {
    const bool now = q.Query();
    if (now && !last) ++presses;
    last = now;
  }
  EXPECT_TRUE(last);
  EXPECT_GE(presses, 2);
}

// What the game sees when it asks about a button: the answer, whether it took
// a queued transition, and the position reported with it.
struct Seen {
  bool down;
  bool applied;
  int x;
  int y;
  bool operator==(const Seen&) const = default;
};

Seen Ask(PointerInput& p, int button) {
  bool applied = true;
  const bool down = p.Down(button, applied);
  return {down, applied, p.ReportedX(), p.ReportedY()};
}

TEST(PointerInput, ATapThenAMoveIsReportedWhereItHappened) {
  PointerInput p;
  p.x = 10, p.y = 20;
  EXPECT_TRUE(p.Push(0, true));
  p.x = 30, p.y = 40;
  EXPECT_TRUE(p.Push(0, false));
  p.x = 50, p.y = 60;  // the pointer moves on before the game asks
  EXPECT_EQ(Ask(p, 0), (Seen{true, true, 10, 20}));
  EXPECT_EQ(Ask(p, 0), (Seen{false, true, 30, 40}));
  EXPECT_EQ(Ask(p, 0), (Seen{false, false, 50, 60}));  // nothing queued: the live position
}

TEST(PointerInput, TheAnchorHoldsWhileTheOtherButtonHasTransitionsQueued) {
  PointerInput p;
  p.x = 1, p.y = 2;
  p.Push(0, true);
  p.x = 3, p.y = 4;
  p.Push(1, true);
  p.x = 5, p.y = 6;
  EXPECT_EQ(Ask(p, 0), (Seen{true, true, 1, 2}));
  EXPECT_EQ(Ask(p, 0), (Seen{true, false, 1, 2}));  // the right press is still unseen
  EXPECT_EQ(Ask(p, 1), (Seen{true, true, 3, 4}));
  EXPECT_EQ(Ask(p, 1), (Seen{true, false, 5, 6}));
}

TEST(PointerInput, TransitionsThatChangeNothingAreNotQueued) {
  PointerInput p;
  EXPECT_FALSE(p.Push(0, false));  // a release without a press
  EXPECT_TRUE(p.Push(0, true));
  EXPECT_FALSE(p.Push(0, true));  // a second press
  EXPECT_FALSE(p.Push(2, true));  // no such button
  EXPECT_FALSE(p.Push(-1, true));
  EXPECT_EQ(p.pressedAt[0].size(), 1u);
  bool applied = true;
  EXPECT_FALSE(p.Down(2, applied));
  EXPECT_FALSE(applied);
}

TEST(PointerInput, DroppedTapsTakeTheirPositionsWithThem) {
  PointerInput p;
  for (int i = 0; i < 100; ++i) {
    p.x = i;
    p.Push(0, true);
    p.Push(0, false);
  }
  ASSERT_EQ(p.pressedAt[0].size(), static_cast<size_t>(p.buttons[0].pending));
  // The taps still queued are the newest ones, each at its own place.
  const int kept = p.buttons[0].pending / 2;
  for (int i = 100 - kept; i < 100; ++i) {
    EXPECT_EQ(Ask(p, 0), (Seen{true, true, i, 0}));
    EXPECT_EQ(Ask(p, 0), (Seen{false, true, i, 0}));
  }
}

TEST(PointerInput, SettleLeavesEachButtonInItsLatestStateWithNothingToReport) {
  PointerInput p;
  p.x = 30;
  p.Push(0, true);
  p.Push(0, false);  // a tap
  p.Push(1, true);   // the right button held
  p.Settle();
  p.x = 40;
  EXPECT_EQ(Ask(p, 0), (Seen{false, false, 40, 0}));
  EXPECT_EQ(Ask(p, 1), (Seen{true, false, 40, 0}));
}

// The window's and the page's core on a clock of its own: each poll costs 0.5 ms, and the
// events of `arriving` come in at the first burst boundary at or after their time. A window
// event (the window resized or shown again, the page's picture fitted again) also ends a wait
// at its time, as the window's and the page's waits end at any event.
class CoreOnAClock final : public BackendCore {
 public:
  static constexpr int kWindowEvent = -2;
  struct Arrival {
    int64_t atUs;
    int button;  // -1: a key; kWindowEvent: the picture is to be shown again whole
    bool down;
  };
  CoreOnAClock() : BackendCore(false) {}
  std::deque<Arrival> arriving;
  int64_t now = 0;
  int downAnswers = 0;  // questions answered with the left button down
  int wholeShows = 0;   // the whole picture shown

  void PollFor(int64_t us, bool askButtons) {
    for (const int64_t end = now + us; now < end;) {
      Poll();
      if (askButtons && ButtonDown(0)) ++downAnswers;
      now += Pacer::kPollUs;
    }
  }
  bool OpenScreen(std::string&) override { return true; }
  [[noreturn]] void End(int) override { std::abort(); }

 private:
  int64_t NowUs() override { return now; }
  bool ScreenOpen() const override { return true; }
  void TakeEvents() override {
    while (!arriving.empty() && arriving.front().atUs <= now) {
      const Arrival a = arriving.front();
      arriving.pop_front();
      if (a.button == kWindowEvent) {
        ShowWholeNextTime();
      } else if (a.button < 0) {
        const uint8_t enter = 13;
        QueueKeys(&enter, 1);
      } else {
        QueueButton(a.button, a.down);
      }
    }
  }
  void Show(const ScreenArea&, bool whole) override {
    if (whole) ++wholeShows;
  }
  // A wait for input with nothing to come would never end: the game is let poll on instead.
  bool WaitForInput(int64_t us) override {
    if (us == Pacer::kForeverUs && arriving.empty()) return false;
    const int64_t end = us == Pacer::kForeverUs ? std::numeric_limits<int64_t>::max() : now + us;
    for (const Arrival& a : arriving) {
      if (a.atUs >= end) break;
      if (a.button == kWindowEvent || us == Pacer::kForeverUs) {
        now = std::max(now, a.atUs);
        return true;
      }
    }
    if (us != Pacer::kForeverUs) now = end;
    return true;
  }
  void Sleep(int64_t us) override { now += us; }
  void PlayTone(Tone&, int64_t) override {}
  bool SpeakerAwake() const override { return false; }
  void RestSpeaker() override {}
};

TEST(BackendCore, ATapIsKeptForALoopThatAsksButNotPastOneThatReadsOnlyKeys) {
  ResetAllState();
  {
    // A loop that asks about the button on every pass sees a tap that came in one batch.
    CoreOnAClock core;
    core.arriving = {{50'000, 0, true}, {50'000, 0, false}};
    core.PollFor(200'000, true);
    EXPECT_EQ(core.downAnswers, 1);
    // So does one that asks about the buttons and then reads a key that came with the tap.
    core.arriving = {{core.now + 50'000, 0, true},
                     {core.now + 50'000, 0, false},
                     {core.now + 50'000, -1, false}};
    while (!core.KeyAvailable()) {
      core.PollFor(Pacer::kPollUs, false);
      if (!core.KeyAvailable()) core.ButtonDown(0);
    }
    core.TakeKey();
    EXPECT_TRUE(core.ButtonDown(0));
    EXPECT_FALSE(core.ButtonDown(0));
  }
  {
    // A text entry reads only keys: a click made during it, then Enter. Once the entry has
    // taken the Enter, the button is up and the click is gone.
    CoreOnAClock core;
    core.arriving = {{50'000, 0, true}, {110'000, 0, false}, {400'000, -1, false}};
    while (!core.KeyAvailable()) core.PollFor(Pacer::kPollUs, false);
    EXPECT_EQ(core.TakeKey(), 13);
    EXPECT_FALSE(core.ButtonDown(0));
    // A click that comes in with the Enter, in one batch, is gone as well.
    core.PollFor(100'000, false);
    core.arriving = {{core.now, 0, true}, {core.now, 0, false}, {core.now, -1, false}};
    while (!core.KeyAvailable()) core.PollFor(Pacer::kPollUs, false);
    EXPECT_EQ(core.TakeKey(), 13);
    EXPECT_FALSE(core.ButtonDown(0));
    // A press held down through the entry is still down after it.
    core.arriving = {{core.now + 50'000, 0, true}, {core.now + 400'000, -1, false}};
    while (!core.KeyAvailable()) core.PollFor(Pacer::kPollUs, false);
    core.TakeKey();
    EXPECT_TRUE(core.ButtonDown(0));
  }
}

// The game's loops on the core, one run with window events during their waits and one
// without: a blinking prompt (a change every thousand passes, drawn on every pass) and then
// a loop that waits for a key. The events show the picture again whole and change nothing
// the loops see: every pass runs at the same time, and the key is read when it comes.
TEST(BackendCore, AWindowEventDuringAWaitOnlyShowsThePictureAgain) {
  struct Run {
    std::vector<int64_t> passes;  // the clock at each pass
    int wholeShows = 0;
  };
  const auto play = [](const std::vector<int64_t>& windowEvents) {
    ResetAllState();
    CoreOnAClock core;
    constexpr int64_t kKeyAtUs = 9'000'000;
    for (const int64_t at : windowEvents) {
      core.arriving.push_back({at, CoreOnAClock::kWindowEvent, false});
    }
    core.arriving.push_back({kKeyAtUs, -1, false});
    Run run;
    const auto pass = [&] {
      run.passes.push_back(core.now);
      core.Poll();
      core.now += 10;
    };
    for (int64_t n = 1; core.now < 6'000'000; ++n) {
      gPlatform.drawn = true;
      gPlatform.pixelsChanged = n % 1000 == 0;
      pass();
    }
    gPlatform.drawn = false;
    gPlatform.pixelsChanged = false;
    while (!core.KeyAvailable()) pass();
    EXPECT_GE(core.now, kKeyAtUs);
    EXPECT_LT(core.now, kKeyAtUs + Pacer::kAheadUs);
    EXPECT_EQ(core.TakeKey(), 13);
    run.wholeShows = core.wholeShows;
    return run;
  };
  const Run quiet = play({});
  // Within the blink's sleeps, a storm of them (a window dragged larger), and in the wait
  // for the key.
  const std::vector<int64_t> events = {1'730'000, 2'210'000, 2'210'400, 2'211'000,
                                       3'905'000, 7'000'000, 7'000'300, 8'500'000};
  const Run resized = play(events);
  EXPECT_EQ(resized.passes, quiet.passes);
  EXPECT_EQ(resized.passes.size(), quiet.passes.size());
  EXPECT_GE(resized.wholeShows, quiet.wholeShows + 5);
}

// A game loop on a simulated clock: every poll costs costUs of wall time,
// sleeps advance the clock. A pass of the loop is one poll; every
// changeEvery passes (0: never) it changes something, as a blinking cursor
// does, and with drawEveryPass it draws on every pass (the cursor over
// itself). A key arriving at inputAt ends a sleep early.
struct PollSim {
  static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
  static Pacer Watching() {
    Pacer p;
    p.watchChanges = true;
    return p;
  }

  Pacer pacer = Watching();
  int64_t now = 1'000'000;
  int polls = 0;
  int sleeps = 0;
  int64_t lastBoundary = now;
  int64_t longestWithoutBoundary = 0;
  int64_t changeEvery = 0;
  bool drawEveryPass = false;
  int64_t passes = 0;
  std::vector<int64_t> changesAt;  // wall times of the changes
  int64_t inputAt = kNever;
  bool asleep = false;  // in a sleep that only input ends, and none is coming

  void Poll(int64_t costUs) {
    now += costUs;
    ++polls;
    ++passes;
    if (changeEvery > 0 && passes % changeEvery == 0) {
      pacer.NoteChange();
      changesAt.push_back(now);
    } else if (drawEveryPass) {
      pacer.NoteWork();
    }
    if (!pacer.Count()) return;
    const Pacer::Step step = pacer.Advance(now);
    if (step.boundary) {
      longestWithoutBoundary = std::max(longestWithoutBoundary, now - lastBoundary);
      lastBoundary = now;
    }
    if (step.sleepUs > 0) {
      ++sleeps;
      const int64_t wake = step.sleepUs == Pacer::kForeverUs ? kNever : now + step.sleepUs;
      if (wake == kNever) {
        EXPECT_TRUE(step.untilInput);
      }
      if (wake == kNever && inputAt == kNever) {
        asleep = true;
        return;
      }
      if (inputAt > now && inputAt < wake) {
        now = inputAt;
        inputAt = kNever;
        if (step.untilInput) pacer.InputEndedSleep(now);
      } else {
        now = wake;
      }
      lastBoundary = now;
    }
  }
  void RunFor(int64_t wallUs, int64_t costUs) {
    const int64_t end = now + wallUs;
    while (now < end && !asleep) Poll(costUs);
  }
  // A key at wall time `at` ends the sleep for input, and the game takes it.
  void Key(int64_t at) {
    ASSERT_TRUE(asleep);
    asleep = false;
    now = at;
    pacer.InputEndedSleep(now);
    pacer.NoteInput();
  }
  // Runs the polls that a sleep left owing, until the loop is on the schedule.
  void CatchUp() {
    while (pacer.dueUs < now) Poll(1);
  }
  void Reset() {
    polls = 0;
    sleeps = 0;
    longestWithoutBoundary = 0;
    changesAt.clear();
  }
};

TEST(Pacer, ALoopThatKeepsChangingRunsAtTheScheduleAndWakesOncePerLead) {
  // Changes too often to sleep through; or none reported, when the backend
  // does not watch for them.
  for (const bool watching : {true, false}) {
    PollSim sim;
    sim.pacer.watchChanges = watching;
    sim.changeEvery = watching ? 50 : 0;
    sim.drawEveryPass = watching;
    sim.RunFor(100'000, 1);  // settle
    sim.Reset();
    sim.RunFor(10'000'000, 1);
    // One poll per 0.5 ms: a thousand passes take half a second (give or take
    // the one lead the schedule allows).
    EXPECT_NEAR(sim.polls, 20'000,
                Pacer::kAheadUs / Pacer::kPollUs + 2 * Pacer::kPollsPerClockRead);
    // A sleep starts once the polls are kAheadUs ahead, noticed within a few
    // polls, and lasts until the schedule has caught up.
    const int64_t longestCycle = Pacer::kAheadUs + Pacer::kPollsPerClockRead * Pacer::kPollUs;
    EXPECT_GE(sim.sleeps, 10'000'000 / longestCycle);
    EXPECT_LE(sim.sleeps, 10'000'000 / Pacer::kAheadUs);
    EXPECT_LE(sim.longestWithoutBoundary, Pacer::kBurstUs + 1000);
  }
}

TEST(Pacer, AWaitingLoopSleepsUntilInputAtOnceWithNoTimer) {
  PollSim sim;
  sim.RunFor(1'000'000, 1);  // changes nothing from the start
  // A few quiet polls, then one sleep with no timer: nothing wakes the process until input
  // comes.
  EXPECT_TRUE(sim.asleep);
  EXPECT_LE(sim.pacer.polls, Pacer::kIdlePolls + Pacer::kPollsPerClockRead);
  EXPECT_EQ(sim.sleeps, 1);
  // A key an hour later, taken: the loop answers it and waits again as soon.
  sim.Key(sim.now + 3'600'000'000);
  sim.Reset();
  sim.RunFor(10'000, 1);
  EXPECT_TRUE(sim.asleep);
  EXPECT_LE(sim.polls, Pacer::kIdlePolls + Pacer::kPollsPerClockRead);
  EXPECT_EQ(sim.sleeps, 1);
}

TEST(Pacer, InputNotYetReadKeepsTheLoopAwakeUntilItIsRead) {
  // A key comes while the loop is busy with something that reads no key; it waits, unread,
  // and the loop does not sleep for input over it: it keeps to the schedule.
  PollSim sim;
  sim.pacer.inputUnread = true;
  sim.RunFor(2'000'000, 1);
  EXPECT_FALSE(sim.asleep);
  EXPECT_NEAR(sim.polls, 4'000, Pacer::kAheadUs / Pacer::kPollUs + 2 * Pacer::kPollsPerClockRead);
  // Read: the game sleeps for input again after a few quiet polls.
  sim.pacer.inputUnread = false;
  sim.pacer.NoteInput();
  sim.Reset();
  sim.RunFor(2'000'000, 1);
  EXPECT_TRUE(sim.asleep);
  EXPECT_LE(sim.polls, Pacer::kIdlePolls + Pacer::kPollsPerClockRead);
}

// Intervals between the recorded changes, from the index first on.
std::vector<int64_t> Intervals(const std::vector<int64_t>& at, size_t first) {
  std::vector<int64_t> out;
  for (size_t i = std::max<size_t>(first, 1); i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
  return out;
}

TEST(Pacer, LoopsThatChangeOnACountOfPassesKeepTheirTimingAndSleepBetween) {
  struct Case {
    const char* name;
    int64_t passes;    // between two changes
    int64_t settleUs;  // until two equal intervals were seen
    int64_t wallUs;    // the run measured after that
    int maxSleeps;     // over the measured run
  };
  const Case cases[] = {
      // The text cursor: 1000 passes lit, 1000 dark; a wake-up a phase.
      {"cursor blink", 1000, 2'000'000, 10'000'000, 21},
      // Longer counts: the loop draws on every pass, so the first counts run on the
      // schedule; the later ones come on time (foreseen, a sleep between two), and nothing
      // starves however long the count.
      {"a change every 6000 passes", 6000, 20'000'000, 30'000'000, 11},
      {"a change every 19000 passes", 19000, 40'000'000, 60'000'000, 7},
      {"a change every 50000 passes", 50000, 80'000'000, 150'000'000, 7},
  };
  for (const Case& c : cases) {
    PollSim sim;
    sim.changeEvery = c.passes;
    sim.drawEveryPass = true;
    sim.RunFor(c.settleUs, 1);
    sim.Reset();
    sim.RunFor(c.wallUs, 1);
    const int64_t period = c.passes * Pacer::kPollUs;
    ASSERT_GE(sim.changesAt.size(), static_cast<size_t>(c.wallUs / period - 1)) << c.name;
    for (const int64_t interval : Intervals(sim.changesAt, 1)) {
      EXPECT_NEAR(interval, period, period / 10) << c.name;
    }
    EXPECT_LE(sim.sleeps, c.maxSleeps) << c.name;
  }
}

TEST(Pacer, ALoopWhoseBeatsAreUnevenIsNotSleptPastAChange) {
  // Lit for 1000 passes, dark for 1200: the beats differ by a fifth, too uneven to foresee
  // the next one. A sleep to the beat the last interval predicts would show each short
  // phase's change 100 ms late; the loop keeps to the schedule instead, and every change
  // comes no later than its count of passes, and no earlier than the lead.
  PollSim sim;
  sim.drawEveryPass = true;
  const int64_t start = sim.now;
  const int64_t slack = Pacer::kPollsPerClockRead * Pacer::kPollUs;
  int64_t passes = 0;
  for (int change = 0; change < 20; ++change) {
    const int64_t phase = change % 2 == 0 ? 1000 : 1200;
    for (int64_t pass = 0; pass < phase; ++pass) sim.Poll(1);
    passes += phase;
    sim.pacer.NoteChange();
    const int64_t due = start + passes * Pacer::kPollUs;
    EXPECT_LE(sim.now, due + slack) << change;
    EXPECT_GE(sim.now, due - Pacer::kAheadUs - slack) << change;
  }
}

TEST(Pacer, AKeyTypedAtABlinkingPromptLeavesTheBlinkForeseen) {
  // The cursor blinks every 1000 passes; a key is read between two blinks and the character
  // drawn. The blinks stay on their beat and the loop goes on sleeping from blink to blink;
  // while a key waits unread, no sleep is longer than the lead.
  PollSim sim;
  sim.changeEvery = 1000;
  sim.drawEveryPass = true;
  sim.RunFor(3'000'000, 1);
  for (int key = 0; key < 3; ++key) {
    sim.Reset();
    const int64_t keyAt = sim.now + 200'000;
    while (sim.now < keyAt) sim.Poll(1);
    sim.pacer.NoteInput();
    sim.pacer.NoteChange();  // the character
    sim.RunFor(1'000'000, 1);
    EXPECT_LE(sim.sleeps, 3) << key;
    ASSERT_GE(sim.changesAt.size(), 2u) << key;
    for (const int64_t interval : Intervals(sim.changesAt, 1)) {
      EXPECT_NEAR(interval, 1000 * Pacer::kPollUs, 100 * Pacer::kPollUs) << key;
    }
  }
  sim.pacer.inputUnread = true;
  sim.Reset();
  int64_t longest = 0;
  for (int64_t before = sim.now; sim.now < before + 1'000'000; sim.Poll(1)) {
    const int64_t at = sim.now;
    sim.Poll(1);
    longest = std::max(longest, sim.now - at);
  }
  EXPECT_LE(longest, Pacer::kAheadUs + Pacer::kPollUs * Pacer::kPollsPerClockRead);
}

TEST(Pacer, DelayAnimationsAreNotStretched) {
  // A held button on a swatch: every pass draws the pressed swatch, beeps
  // (Delay 2), holds it (Delay 200) and draws it released, then polls a few
  // times; a Delay restarts the schedule.
  PollSim sim;
  std::vector<int64_t> steps;
  for (int i = 0; i < 50; ++i) {
    steps.push_back(sim.now);
    sim.pacer.NoteChange();
    sim.now += 2000;
    sim.pacer.Restart(sim.now);
    sim.now += 200'000;
    sim.pacer.Restart(sim.now);
    sim.pacer.NoteChange();
    for (int k = 0; k < 6; ++k) sim.Poll(1);
  }
  for (const int64_t interval : Intervals(steps, 1)) EXPECT_LE(interval, 202'000 + 1000);
  EXPECT_EQ(sim.sleeps, 0);
}

TEST(Pacer, AKeyEndsASleepForInputAtOnceAndForgivesTheTimeSlept) {
  PollSim sim;
  sim.RunFor(3'000'000, 1);  // quiet: the next sleep waits for input
  const int64_t key = sim.now + 1'700'000;
  sim.inputAt = key;
  sim.asleep = false;
  while (sim.inputAt != PollSim::kNever) sim.Poll(1);
  EXPECT_EQ(sim.now, key);   // awake when the key came
  sim.drawEveryPass = true;  // the game answers it with work on every pass
  // No burst of the passes the sleep would have owed: the loop goes on at
  // the schedule's pace, within the usual lead.
  sim.Reset();
  sim.RunFor(10'000, 1);
  EXPECT_LE(sim.polls, (10'000 + Pacer::kAheadUs) / Pacer::kPollUs + 2 * Pacer::kPollsPerClockRead);
}

TEST(Pacer, ABusyPhaseIsFollowedByNoMoreThanTheDebtInFastPolls) {
  PollSim sim;
  sim.drawEveryPass = true;  // at work, not waiting for input
  sim.RunFor(100'000, 1);
  sim.now += 2'000'000;  // the game drew or thought for two seconds between two polls
  sim.Reset();
  // Polls until the first sleep: the debt plus the lead the schedule allows.
  while (sim.sleeps == 0) sim.RunFor(1, 1);
  const int limit = (Pacer::kMaxDebtUs + Pacer::kAheadUs) / Pacer::kPollUs;
  EXPECT_LE(sim.polls, limit + 2 * Pacer::kPollsPerClockRead);
  EXPECT_GE(sim.polls, limit - 2 * Pacer::kPollsPerClockRead);
}

TEST(Pacer, ASlowLoopNeverSleepsButStillTakesInEvents) {
  PollSim sim;
  sim.drawEveryPass = true;     // at work, not waiting for input
  sim.RunFor(1'000'000, 3000);  // each pass takes 3 ms: behind the schedule all the time
  EXPECT_EQ(sim.sleeps, 0);
  // The time since the last boundary counts too: a loop that never gets one is caught.
  EXPECT_LE(std::max(sim.longestWithoutBoundary, sim.now - sim.lastBoundary),
            Pacer::kBurstUs + Pacer::kPollsPerClockRead * int64_t{3000});
}

TEST(Pacer, RestartForgivesTheTimeOfADelay) {
  PollSim sim;
  sim.drawEveryPass = true;  // at work, not waiting for input
  sim.RunFor(100'000, 1);
  sim.now += 200'000;  // a Delay of 200 ms
  sim.pacer.Restart(sim.now);
  sim.Reset();
  while (sim.sleeps == 0) sim.RunFor(1, 1);
  EXPECT_LE(sim.polls, Pacer::kAheadUs / Pacer::kPollUs + 2 * Pacer::kPollsPerClockRead);
}

TEST(Pacer, PollsBeforeTheFirstClockReadAreScheduledFromIt) {
  Pacer p;
  int polls = 0;
  while (!p.Count()) ++polls;
  const Pacer::Step step = p.Advance(5'000'000);
  EXPECT_TRUE(step.boundary);  // the first clock read takes in events at once
  EXPECT_EQ(step.sleepUs, 0);  // a handful of polls is not yet 10 ms ahead
  EXPECT_EQ(p.dueUs, 5'000'000 + (polls + 1) * Pacer::kPollUs);
}

TEST(FitViewport, WholeFactorsWhereTheyFillTheLimitingSideElseTheLargestFit) {
  struct Case {
    int outW, outH;
    Scaling scaling;
    Viewport v;
  };
  const Scaling best = Scaling::kBest;
  const Scaling whole = Scaling::kWhole;
  const Case cases[] = {
      {640, 480, best, {0, 0, 640, 480}},
      {1280, 960, best, {0, 0, 1280, 960}},
      {1400, 1000, best, {60, 20, 1280, 960}},   // twice fills 96 % of the height
      {1920, 1080, best, {240, 0, 1440, 1080}},  // twice would fill 89 %: filled instead
      {1920, 1080, whole, {320, 60, 1280, 960}},
      {1000, 700, best, {33, 0, 933, 700}},
      {1000, 700, whole, {180, 110, 640, 480}},
      {1279, 959, best, {0, 0, 1278, 959}},
      {700, 500, best, {30, 10, 640, 480}},        // a whole factor filling 96 %
      {1366, 738, best, {191, 0, 984, 738}},       // a laptop's page
      {3840, 2130, best, {640, 105, 2560, 1920}},  // a 4K page: four times fills 90 %
      {2560, 1440, best, {320, 0, 1920, 1440}},
      {500, 400, best, {0, 12, 500, 375}},
      {500, 400, whole, {0, 12, 500, 375}},  // below 640 x 480 even whole scaling shrinks
      {320, 480, best, {0, 120, 320, 240}},
      {600, 300, best, {100, 0, 400, 300}},
      {1, 1, best, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const Viewport v = FitViewport(c.outW, c.outH, c.scaling);
    EXPECT_EQ(v.x, c.v.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.y, c.v.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.w, c.v.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.h, c.v.h) << c.outW << "x" << c.outH;
  }
}

TEST(OutputToScreen, MapsThroughScaleAndBarsAndClamps) {
  const Viewport twice = FitViewport(1920, 1080, Scaling::kWhole);  // (320, 60) 1280 x 960
  const Viewport shrunk = FitViewport(320, 480);                    // (0, 120) 320 x 240
  struct Case {
    const char* name;
    const Viewport& v;
    double x, y;
    int sx, sy;
  };
  const Case cases[] = {
      {"top left pixel", twice, 320.5, 60.5, 0, 0},
      {"second output pixel, same screen pixel", twice, 321.5, 61.5, 0, 0},
      {"next screen pixel", twice, 322.5, 62.5, 1, 1},
      {"bottom right pixel", twice, 1599.5, 1019.5, 639, 479},
      {"left bar", twice, 10, 500, 0, 220},
      {"right and bottom bars", twice, 1900, 1070, 639, 479},
      {"outside the window", twice, -50, -50, 0, 0},
      {"shrunk picture", shrunk, 160.5, 240.5, 321, 241},
      {"top bar of a shrunk picture", shrunk, 319.5, 5, 639, 0},
  };
  for (const Case& c : cases) {
    int sx = -1;
    int sy = -1;
    OutputToScreen(c.v, c.x, c.y, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.name;
    EXPECT_EQ(sy, c.sy) << c.name;
  }
}

TEST(FirstWindowSize, TheLargestPictureThatFitsTheUsableAreaLessTheDecorations) {
  struct Case {
    const char* name;
    int requested;
    Scaling scaling;
    int usableW, usableH;
    int w, h;
  };
  const Case cases[] = {
      {"1366 x 768: between whole factors", 0, Scaling::kBest, 1366, 768, 938, 704},
      {"1280 x 800 less a panel", 0, Scaling::kBest, 1280, 770, 941, 706},
      {"1920 x 1080: twice fills 94 %", 0, Scaling::kBest, 1920, 1080, 1280, 960},
      {"1920 x 1080 less a panel", 0, Scaling::kBest, 1920, 1040, 1280, 960},
      {"1600 x 900", 0, Scaling::kBest, 1600, 900, 1114, 836},
      {"3840 x 2160", 0, Scaling::kBest, 3840, 2160, 2560, 1920},
      {"whole factors only", 0, Scaling::kWhole, 1366, 768, 640, 480},
      {"whole factors only, 1920 x 1080", 0, Scaling::kWhole, 1920, 1080, 1280, 960},
      {"a factor asked for is taken as given", 3, Scaling::kBest, 800, 400, 1920, 1440},
      {"a desktop just holding the screen", 0, Scaling::kBest, 640, 480, 640, 480},
      {"a desktop smaller than the screen", 0, Scaling::kBest, 600, 400, 448, 336},
  };
  for (const Case& c : cases) {
    const WindowSize size = FirstWindowSize(c.requested, c.scaling, c.usableW, c.usableH);
    EXPECT_EQ(size.w, c.w) << c.name;
    EXPECT_EQ(size.h, c.h) << c.name;
  }
}

}  // namespace

// Lines that a generator hands over once the script has run out are checked like the file's:
// a bad one ends the run with exit code 2, so a broken generator cannot pass as a finished run.
TEST(HeadlessDeath, ABadLineFromTheMoreHookEndsWithExitCode2) {
  EXPECT_EXIT(
      {
        HeadlessOptions options;
        options.scriptText = "mouse 1 1\n";
        options.scriptName = "generated";
        options.hooks.more = [](std::string& text) {
          text = "mouse 700 1\n";
          return true;
        };
        ResetAllState();
        SetBackend(MakeHeadlessBackend(options));
        InitGraph();
        while (true) KeyWaiting();
      },
      ::testing::ExitedWithCode(2), "generated: more script:1: mouse 700 1 is off the screen");
}
