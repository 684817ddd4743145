// SPDX-License-Identifier: MIT
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/platform.h"

// Writes one kScreenWidth x kScreenHeight picture as 8-bit RGB, converting it row by row through a
// single buffer; pixels must hold that many 0xRRGGBB values, top row first. Each failure sets
// error and returns false.
bool WritePng(const std::string& path, const uint32_t* pixels, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    // libpng accepts a null struct or info here, so one call covers both ways the setup can fail.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot start the PNG writer";
    return false;
  }
  // Built before setjmp, so the vector is alive on both paths and the return after a jump still
  // destroys it.
  std::vector<png_byte> row(kScreenWidth * 3);
  // libpng reports errors by longjmp; nothing here owns resources that a jump would skip.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = pixels[y * kScreenWidth + x];
      // The top byte is dropped: 0x00AA5500 becomes AA, 55, 00.
      row[x * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose flushes the last bytes, so a full disk may show only here.
  const bool ok = std::fclose(file) == 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}
