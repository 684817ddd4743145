// SPDX-License-Identifier: MIT
#include "support/png_reader.h"

#include <png.h>

// Decodes through libpng's simplified API, asking for 8-bit RGB so that the library does the
// conversion, then packs three bytes into one pixel: 12 34 56 becomes 0x123456. On failure `out`
// is left as it was.
bool ReadPng(const std::string& path, PngPixels& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    error = image.message;
    // The message lives inside the image struct and is copied out before the release.
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return true;
}
