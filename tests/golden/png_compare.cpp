// SPDX-License-Identifier: MIT
// Compares two pictures by their decoded pixels, so that pictures equal to the eye but written
// by another zlib or with other filters count as equal.
//   golden_png_compare GOT WANT
// Exit 0 when they have the same size and pixels; 1, with the number of differing pixels and
// the first of them on stdout, when they differ; 2 when one cannot be read.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool ReadPicture(const char* path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "golden_png_compare: cannot read %s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "golden_png_compare: cannot read %s: %s\n", path, image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

uint32_t PixelAt(const Picture& p, size_t i) {
  return uint32_t(p.rgb[3 * i]) << 16 | uint32_t(p.rgb[3 * i + 1]) << 8 | p.rgb[3 * i + 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: golden_png_compare GOT WANT\n");
    return 2;
  }
  Picture got, want;
  if (!ReadPicture(argv[1], got) || !ReadPicture(argv[2], want)) return 2;
  if (got.width != want.width || got.height != want.height) {
    std::printf("the size is %ux%u, not %ux%u\n", got.width, got.height, want.width, want.height);
    return 1;
  }
  const size_t count = size_t(got.width) * got.height;
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < count; ++i) {
    if (PixelAt(got, i) == PixelAt(want, i)) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return 0;
  std::printf("%zu of %zu pixels differ; the first at (%zu, %zu) is %06X, not %06X\n", differing,
              count, first % got.width, first / got.width, PixelAt(got, first),
              PixelAt(want, first));
  return 1;
}
