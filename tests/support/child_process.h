// Running a piece of the program in a forked child and taking back what it wrote.
#pragma once

#include <sys/types.h>

#include <string>

// Reads everything the child writes to fd until it closes its end, closes fd,
// then waits for the child; its wait status goes to status.
std::string DrainChild(int fd, pid_t pid, int& status);
