// SPDX-License-Identifier: MIT
// Compares two pictures by their decoded pixels, so that pictures equal to the eye but written
// by another zlib or with other filters count as equal.
//   golden_png_compare GOT WANT
// Exit 0 when they have the same size and pixels; 1, with the number of differing pixels and
// the first of them on stdout, when they differ; 2 when one cannot be read.
#include <cstdio>
#include <string>

#include "support/png_reader.h"

namespace {

bool Read(const char* path, PngPixels& out) {
  std::string error;
  if (ReadPng(path, out, error)) return true;
  std::fprintf(stderr, "golden_png_compare: cannot read %s: %s\n", path, error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: golden_png_compare GOT WANT\n");
    return 2;
  }
  PngPixels got, want;
  if (!Read(argv[1], got) || !Read(argv[2], want)) return 2;
  if (got.width != want.width || got.height != want.height) {
    std::printf("the size is %dx%d, not %dx%d\n", got.width, got.height, want.width, want.height);
    return 1;
  }
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < got.rgb.size(); ++i) {
    if (got.rgb[i] == want.rgb[i]) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return 0;
  std::printf("%zu of %zu pixels differ; the first at (%zu, %zu) is %06X, not %06X\n", differing,
              got.rgb.size(), first % got.width, first / got.width, got.rgb[first],
              want.rgb[first]);
  return 1;
}
