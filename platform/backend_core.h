// SPDX-License-Identifier: MIT
// What the window and the page share: the pacing of Poll and Delay, the queue of key bytes
// with its count of dropped ones, the pointer with its queued button transitions, the
// speaker's tone and how long it is held, and when the picture is due and which part of it
// changed. Each of the two backends supplies only how it takes in events, shows a part of
// the picture, waits for input, sleeps and sounds a piece of the tone.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/key_queue.h"
#include "platform/pacer.h"
#include "platform/pointer_input.h"
#include "platform/shown_picture.h"
#include "platform/tone.h"

class BackendCore : public Backend {
 public:
  void Poll() final;
  bool KeyAvailable() final { return !keys_.Empty(); }
  uint8_t TakeKey() final;
  bool PointerPresent() final { return !noMouse_; }
  int PointerX() final { return noMouse_ ? 0 : pointer_.ReportedX(); }
  int PointerY() final { return noMouse_ ? 0 : pointer_.ReportedY(); }
  bool ButtonDown(int button) final;
  void StartTone(unsigned frequency) final;
  void StopTone() final;
  // Shows what was drawn, then sleeps until the time is up, taking in events meanwhile.
  void Delay(unsigned milliseconds) final;

 protected:
  explicit BackendCore(bool noMouse);

  // ---- What a backend supplies ----
  virtual int64_t NowUs() = 0;
  // True once the screen is open: before, no events are taken in and nothing is shown.
  virtual bool ScreenOpen() const = 0;
  // Takes in the events that came since the last call, through QueueKeys, QueueButton and
  // pointer_ (its position in screen pixels).
  virtual void TakeEvents() = 0;
  // Shows `area` of the picture (the whole picture when `whole`: the screen was opened,
  // resized or lost its contents), with the pointer when PointerShown() at pointer_.x, y. A
  // present that changed separate parts calls it for each, then EndShow.
  virtual void Show(const ScreenArea& area, bool whole) = 0;
  // A present of one or more areas (each through Show) is over: what was put goes out.
  virtual void EndShow() {}
  // False while a picture cannot be shown yet; the sleep is then cut to `retryUs`.
  virtual bool CanShowNow(int64_t& retryUs) {
    (void)retryUs;
    return true;
  }
  // Waits at most `us` for input (0: the game is busy; Pacer::kForeverUs: no timer, only
  // input or another event of the backend's ends the wait). False when it did not wait and
  // no events can have come.
  virtual bool WaitForInput(int64_t us) = 0;
  virtual void Sleep(int64_t us) = 0;
  // The speaker: false when a tone cannot sound (no device); otherwise the device is ready.
  virtual bool WakeSpeaker() { return true; }
  // Renders `tone` up to `endUs` after its start and queues it on the device.
  virtual void PlayTone(Tone& tone, int64_t endUs) = 0;
  // Whether the device is awake (to let it rest after a while of silence).
  virtual bool SpeakerAwake() const = 0;
  // Tone::kIdleUs of silence have passed: the device may rest.
  virtual void RestSpeaker() = 0;

  // ---- For the backend's events ----
  // Queues one key's bytes, all or none; a key that does not fit is counted as dropped.
  void QueueKeys(const uint8_t* bytes, int count);
  // Queues a press or a release of button 0 (left) or 1 (right) at the pointer's position.
  void QueueButton(int button, bool down);
  // The next present sends the whole picture.
  void ShowWholeNextTime() { needPresent_ = true; }
  bool PointerShown() const { return gPlatform.pointerVisible && !noMouse_ && !pointerAway_; }
  // A touch screen points with a finger: the game's pointer is not drawn after a touch, until
  // a mouse moves again.
  void SetPointerAway(bool away) {
    if (away != pointerAway_) pointerAwayChanged_ = true;
    pointerAway_ = away;
  }
  // Shows what changed since the last present, if anything did.
  void Present();

  PointerInput pointer_;

 private:
  bool PresentDue() const;
  // Shows the picture when it is due; returns the sleep, cut short when the picture has to
  // wait.
  int64_t PresentOrRetry(int64_t sleepUs);
  // True when the pointer moved.
  bool TakeEventsIfOpen();
  void Play(int64_t endUs) {
    if (endUs != 0) PlayTone(tone_, endUs);
  }

  bool noMouse_;
  bool needPresent_ = false;
  bool pointerAway_ = false;
  bool pointerAwayChanged_ = false;  // the pointer is to be drawn or taken away at the next present
  int presentedX_ = -1;
  int presentedY_ = -1;
  int inputEvents_ = 0;        // keys and button transitions queued so far
  bool buttonsAsked_ = false;  // the game asked about a button since the last burst boundary
  int pollsSinceButtons_ = 0;  // polls since the game last asked about a button
  // More polls than a pass of any loop that asks about the buttons makes between two
  // questions (the main loop: two questions and a key's poll).
  static constexpr int kPollsOfAPass = 16;
  // A wait that ends this close to its time has run its time (a timer may fire a little
  // early).
  static constexpr int64_t kWaitSlackUs = 1000;
  KeyQueue keys_;
  Pacer pacer_;
  Tone tone_;
  ShownPicture shown_;
};

// Key bytes the window or the page dropped because the game had not read the queue
// (KeyQueue::kMaxBytes of them) yet, since the program started.
uint64_t KeysDropped();
