// SPDX-License-Identifier: MIT
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

// Carries bytes from a forked child to its parent: one function writes them all or ends the child,
// the other collects them and reaps it.
void WriteAllOrExit(int fd, const void* data, std::size_t size, int failExitCode) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) _exit(failExitCode);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::string DrainChild(int fd, pid_t pid, int& status) {
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  status = 0;
  // Comes after the reading, since a child blocked on a full pipe could not exit.
  waitpid(pid, &status, 0);
  return data;
}
