// SPDX-License-Identifier: MIT
// Running a piece of the program in a forked child and taking back what it wrote.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes all of data to fd (a pipe to the parent); a child that cannot ends
// at once with failExitCode.
void WriteAllOrExit(int fd, const void* data, std::size_t size, int failExitCode);

// Reads everything the child writes to fd until it closes its end, closes fd,
// then waits for the child; its wait status goes to status.
std::string DrainChild(int fd, pid_t pid, int& status);
