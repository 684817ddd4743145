#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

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
  waitpid(pid, &status, 0);
  return data;
}
