// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Writes a 640 x 480 picture of 0xRRGGBB pixels as an 8-bit RGB PNG. The same
// pixels always give the same bytes. Returns false (and says why) on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, std::string& error);
