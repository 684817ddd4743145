// SPDX-License-Identifier: MIT
// Reads a PNG into 0xRRGGBB pixels, row by row, whatever its bit depth, colour type or filters:
// the tests compare pictures by what they show, not by how they were encoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // width * height pixels, 0xRRGGBB

  uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// False, with libpng's reason in `error`, when the file cannot be read as a PNG.
bool ReadPng(const std::string& path, PngPixels& out, std::string& error);
