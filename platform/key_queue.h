// SPDX-License-Identifier: MIT
// The console bytes of the keys a backend has taken in and the game has not
// read yet. Shared by the window and the web backend.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ring_queue.h"

struct KeyQueue {
  static constexpr size_t kMaxBytes = 4096;

  RingQueue<uint8_t, kMaxBytes> bytes;

  // Queues one key's bytes, all or none: an extended key (0 and its scan
  // code) stays whole. False when they do not fit.
  bool Push(const uint8_t* key, int count) {
    if (bytes.size() + count > kMaxBytes) return false;
    for (int i = 0; i < count; ++i) bytes.push_back(key[i]);
    return true;
  }
  bool Empty() const { return bytes.empty(); }
  uint8_t Take() {
    const uint8_t b = bytes.front();
    bytes.pop_front();
    return b;
  }
};
