// SPDX-License-Identifier: MIT
#include "platform/headless/png_writer.h"

#include <dlfcn.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// The shared library of the libpng whose header the writer is built against.
std::string PngLibraryName() {
  return "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
         std::to_string(PNG_LIBPNG_VER_SONUM);
}

// libpng is loaded when the first picture is written, not linked: only the headless backend
// writes pictures, and a program linked with the library maps it and its zlib from the start,
// in the window too.
struct PngLibrary {
  decltype(&png_create_write_struct) createWriteStruct = nullptr;
  decltype(&png_create_info_struct) createInfoStruct = nullptr;
  decltype(&png_destroy_write_struct) destroyWriteStruct = nullptr;
  decltype(&png_error) error = nullptr;
  decltype(&png_get_io_ptr) getIoPtr = nullptr;
  decltype(&png_longjmp) longjmp = nullptr;
  decltype(&png_set_longjmp_fn) setLongjmpFn = nullptr;
  decltype(&png_set_write_fn) setWriteFn = nullptr;
  decltype(&png_set_IHDR) setIhdr = nullptr;
  decltype(&png_set_compression_level) setCompressionLevel = nullptr;
  decltype(&png_write_info) writeInfo = nullptr;
  decltype(&png_write_row) writeRow = nullptr;
  decltype(&png_write_end) writeEnd = nullptr;
};

PngLibrary gPng;

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loads the library at the first call (it then stays loaded); false, and why, when it cannot.
bool LoadPng(std::string& error) {
  static bool loaded = false;
  static std::string failure;
  if (loaded) return true;
  if (failure.empty()) {
    const std::string name = PngLibraryName();
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      failure = why != nullptr ? why : "cannot load " + name;
    } else if (Find(library, "png_create_write_struct", gPng.createWriteStruct) &&
               Find(library, "png_create_info_struct", gPng.createInfoStruct) &&
               Find(library, "png_destroy_write_struct", gPng.destroyWriteStruct) &&
               Find(library, "png_error", gPng.error) &&
               Find(library, "png_get_io_ptr", gPng.getIoPtr) &&
               Find(library, "png_longjmp", gPng.longjmp) &&
               Find(library, "png_set_longjmp_fn", gPng.setLongjmpFn) &&
               Find(library, "png_set_write_fn", gPng.setWriteFn) &&
               Find(library, "png_set_IHDR", gPng.setIhdr) &&
               Find(library, "png_set_compression_level", gPng.setCompressionLevel) &&
               Find(library, "png_write_info", gPng.writeInfo) &&
               Find(library, "png_write_row", gPng.writeRow) &&
               Find(library, "png_write_end", gPng.writeEnd)) {
      loaded = true;
      return true;
    } else {
      failure = name + " lacks a function the writer needs";
    }
  }
  error = failure;
  return false;
}

// The file being written and the errno of its first failed write, for the message.
struct PngOutput {
  std::FILE* file;
  int writeError;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(gPng.getIoPtr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, out->file) != length) {
    out->writeError = errno != 0 ? errno : EIO;
    gPng.error(png, "write");
  }
}

void FlushData(png_structp png) {
  auto* out = static_cast<PngOutput*>(gPng.getIoPtr(png));
  errno = 0;
  if (std::fflush(out->file) != 0) {
    out->writeError = errno != 0 ? errno : EIO;
    gPng.error(png, "write");
  }
}

// libpng's own error and warning texts are not printed: the caller says what failed, and why.
void QuietError(png_structp png, png_const_charp) {
  gPng.longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

std::string CannotWrite(const std::string& path, int errorNumber) {
  return "cannot write " + path + ": " + std::strerror(errorNumber);
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, std::string& error) {
  std::string why;
  if (!LoadPng(why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  PngOutput out{std::fopen(path.c_str(), "wb"), 0};
  std::FILE* const file = out.file;
  if (file == nullptr) {
    error = CannotWrite(path, errno);
    return false;
  }
  png_structp png =
      gPng.createWriteStruct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? gPng.createInfoStruct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    gPng.destroyWriteStruct(&png, &info);
    std::fclose(file);
    error = "cannot start the PNG writer";
    return false;
  }
  std::vector<png_byte> row(kScreenWidth * 3);
  // libpng reports errors by longjmp; nothing here owns resources that a jump would skip.
  if (setjmp(*gPng.setLongjmpFn(png, longjmp, sizeof(jmp_buf)))) {
    gPng.destroyWriteStruct(&png, &info);
    std::fclose(file);
    error = out.writeError != 0 ? CannotWrite(path, out.writeError) : "cannot write " + path;
    return false;
  }
  gPng.setWriteFn(png, &out, WriteData, FlushData);
  gPng.setIhdr(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  gPng.setCompressionLevel(png, 9);
  gPng.writeInfo(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = pixels[y * kScreenWidth + x];
      row[x * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    gPng.writeRow(png, row.data());
  }
  gPng.writeEnd(png, nullptr);
  gPng.destroyWriteStruct(&png, &info);
  // Buffered bytes reach the file at the latest here.
  errno = 0;
  if (std::fclose(file) != 0) {
    error = CannotWrite(path, errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}
