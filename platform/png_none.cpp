// SPDX-License-Identifier: MIT
#include "platform/png_writer.h"

// The writer of a build without libpng (the web page): every picture fails.
bool WritePng(const std::string& /*path*/, const uint32_t* /*pixels*/, std::string& error) {
  error = "this build writes no PNG files";
  return false;
}
