// SPDX-License-Identifier: MIT
// A first-in first-out queue of at most N values in a fixed array: the key and button queues
// of the backends, whose bounds are known, without a deque's allocations and code.
#pragma once

#include <array>
#include <cstddef>

template <typename T, std::size_t N>
class RingQueue {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == N; }
  const T& front() const { return values_[first_]; }
  // The caller keeps to the bound: full() is false.
  void push_back(const T& value) {
    values_[(first_ + count_) % N] = value;
    ++count_;
  }
  // The caller keeps to the bound: empty() is false.
  void pop_front() {
    first_ = (first_ + 1) % N;
    --count_;
  }
  void clear() {
    first_ = 0;
    count_ = 0;
  }

 private:
  std::array<T, N> values_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};
