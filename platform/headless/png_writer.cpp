// SPDX-License-Identifier: MIT
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// The file being written and the errno of its first failed write, for the message.
struct PngOutput {
  std::FILE* file;
  int writeError;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, out->file) != length) {
    out->writeError = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}

void FlushData(png_structp png) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(out->file) != 0) {
    out->writeError = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}

// libpng's own error and warning texts are not printed: the caller says what failed, and why.
void QuietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

std::string CannotWrite(const std::string& path, int errorNumber) {
  return "cannot write " + path + ": " + std::strerror(errorNumber);
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, std::string& error) {
  PngOutput out{std::fopen(path.c_str(), "wb"), 0};
  std::FILE* const file = out.file;
  if (file == nullptr) {
    error = CannotWrite(path, errno);
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot start the PNG writer";
    return false;
  }
  std::vector<png_byte> row(kScreenWidth * 3);
  // libpng reports errors by longjmp; nothing here owns resources that a jump would skip.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = out.writeError != 0 ? CannotWrite(path, out.writeError) : "cannot write " + path;
    return false;
  }
  png_set_write_fn(png, &out, WriteData, FlushData);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = pixels[y * kScreenWidth + x];
      row[x * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes reach the file at the latest here.
  errno = 0;
  if (std::fclose(file) != 0) {
    error = CannotWrite(path, errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}
