// SPDX-License-Identifier: MIT
#include "platform/backend_core.h"

#include <algorithm>
#include <limits>

uint64_t KeysDropped() {
  return gPlatform.keysDropped;
}

BackendCore::BackendCore(bool noMouse) : noMouse_(noMouse) {
  pacer_.watchChanges = true;
}

void BackendCore::Poll() {
  // A pixel that changed value tells the pacer that the game is doing something; so do a
  // tone and input taken. A drawing call that changed nothing is work: the game is not
  // waiting (a loop that counts its passes draws on every pass).
  if (gPlatform.pixelsChanged) {
    gPlatform.pixelsChanged = false;
    pacer_.NoteChange();
  } else if (gPlatform.drawn) {
    pacer_.NoteWork();
  }
  gPlatform.drawn = false;
  ++pollsSinceButtons_;
  if (!pacer_.Count()) return;
  const int64_t now = NowUs();
  pacer_.inputUnread =
      !keys_.Empty() || pointer_.buttons[0].pending > 0 || pointer_.buttons[1].pending > 0;
  const Pacer::Step step = pacer_.Advance(now);
  if (!step.boundary) return;
  // The button queue keeps a tap for a game that asks on every pass. One that polls a whole
  // burst without asking (a text entry, which reads only keys) has let the taps queued
  // before go by: they are over when it asks again, as a button read at that moment would
  // say, and a press made during a text entry is not played after it.
  if (!buttonsAsked_) pointer_.Settle();
  buttonsAsked_ = false;
  // Before a sleep the events are taken in after it, when they are fresh.
  if (step.sleepUs == 0) TakeEventsIfOpen();
  Play(tone_.Feed(now));
  if (SpeakerAwake() && tone_.Idle(now)) RestSpeaker();
  // A sounding tone cuts the sleep short (and so does the speaker's rest after one), and so
  // does a picture that has to wait; with none of them a sleep for input has no timer.
  const int64_t toneDue = tone_.NextWorkUs(now, SpeakerAwake());
  int64_t sleepUs = step.sleepUs;
  if (toneDue != std::numeric_limits<int64_t>::max()) {
    sleepUs = std::min(sleepUs, std::max<int64_t>(toneDue - now, 1000));
  }
  sleepUs = PresentOrRetry(sleepUs);
  // A wake that brought the game nothing (the window resized, shown again or switched to
  // fullscreen, the page's picture fitted again, the pointer entering the window) only shows
  // the picture again: the wait goes on to its end, so that it runs no pass of the game's
  // loop and moves nothing on the pacer's schedule. Only a key, a button or the pointer
  // moving over the picture ends it early.
  const int64_t endUs = sleepUs == Pacer::kForeverUs ? Pacer::kForeverUs : now + sleepUs;
  const int inputBefore = inputEvents_;
  for (int64_t waitUs = sleepUs;;) {
    if (!WaitForInput(waitUs)) return;
    if (TakeEventsIfOpen() || inputEvents_ != inputBefore) break;
    const int64_t later = NowUs();
    if (endUs != Pacer::kForeverUs && endUs - later < kWaitSlackUs) break;
    waitUs = PresentOrRetry(endUs == Pacer::kForeverUs ? endUs : endUs - later);
  }
  if (step.untilInput && inputEvents_ != inputBefore) pacer_.InputEndedSleep(NowUs());
}

int64_t BackendCore::PresentOrRetry(int64_t sleepUs) {
  if (!PresentDue()) return sleepUs;
  int64_t retryUs = 0;
  if (CanShowNow(retryUs)) {
    Present();
    return sleepUs;
  }
  return std::min(sleepUs, retryUs);
}

// A pointer that moved gives the game a waiting pass's time to look at it before the pacer
// lets it sleep for input (a held button dragged onto an empty cell places a mark).
bool BackendCore::TakeEventsIfOpen() {
  if (!ScreenOpen()) return false;
  const int x = pointer_.x;
  const int y = pointer_.y;
  TakeEvents();
  if (pointer_.x == x && pointer_.y == y) return false;
  pacer_.NoteWork();
  return true;
}

uint8_t BackendCore::TakeKey() {
  // A key taken by a loop that does not ask about the buttons (a text entry) ends what was
  // queued with it too: a click that came in the same batch as the entry's Enter is no move.
  if (pollsSinceButtons_ > kPollsOfAPass) pointer_.Settle();
  const uint8_t key = keys_.Take();
  pacer_.NoteInput();
  return key;
}

bool BackendCore::ButtonDown(int button) {
  if (noMouse_) return false;
  buttonsAsked_ = true;
  pollsSinceButtons_ = 0;
  bool applied = false;
  const bool down = pointer_.Down(button, applied);
  if (applied) pacer_.NoteInput();
  return down;
}

void BackendCore::StartTone(unsigned frequency) {
  pacer_.NoteChange();
  const int64_t now = NowUs();
  if (!WakeSpeaker()) return;
  Play(tone_.Stop(now));
  tone_.Start(frequency, now);
}

void BackendCore::StopTone() {
  Play(tone_.Stop(NowUs()));
}

void BackendCore::Delay(unsigned milliseconds) {
  const int64_t deadline = NowUs() + static_cast<int64_t>(milliseconds) * 1000;
  // The tone's length is known now: the segment for it is rendered in one piece.
  Play(tone_.HoldUntil(deadline));
  if (ScreenOpen()) {
    TakeEvents();
    Present();
  }
  for (int64_t now = NowUs(); now < deadline; now = NowUs()) {
    Sleep(std::min<int64_t>(deadline - now, Pacer::kBurstUs));
    TakeEventsIfOpen();
  }
  pacer_.Restart(NowUs());
  pacer_.NoteWork();
}

void BackendCore::QueueKeys(const uint8_t* bytes, int count) {
  if (!keys_.Push(bytes, count)) {
    gPlatform.keysDropped += static_cast<uint64_t>(count);
    return;
  }
  if (count > 0) ++inputEvents_;
}

void BackendCore::QueueButton(int button, bool down) {
  if (pointer_.Push(button, down)) ++inputEvents_;
}

bool BackendCore::PresentDue() const {
  if (needPresent_ || gPlatform.dirty || pointerAwayChanged_) return true;
  return PointerShown() && (pointer_.x != presentedX_ || pointer_.y != presentedY_);
}

void BackendCore::Present() {
  if (!ScreenOpen()) return;
  const ScreenAreas changed = shown_.Update(PointerShown(), pointer_.x, pointer_.y);
  gPlatform.dirty = false;
  pointerAwayChanged_ = false;
  if (changed.empty() && !needPresent_) return;
  const bool whole = needPresent_;
  needPresent_ = false;
  presentedX_ = pointer_.x;
  presentedY_ = pointer_.y;
  if (whole) {
    Show(ScreenArea::Whole(), true);
  } else {
    // Each area goes on its own: the cells of a move and its counter, not the board between.
    for (int i = 0; i < changed.count; ++i) Show(changed.area[i], false);
  }
  EndShow();
}
