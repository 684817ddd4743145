#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests and the tools need, when missing.
# Works as root, or through sudo for an ordinary user.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
for option in "$@"; do
  case $option in
    --test)
      # Real-window tests (twm: a window manager that comes and goes; the X server's fonts and
      # an OCR reader for the help's message box), the fuzzer, the clang build, the format
      # check, the shell scripts' check, packaging and the checks of the package.
      packages+=(clang clang-format libclang-rt-14-dev shellcheck xvfb xdotool twm imagemagick
        x11-utils xfonts-base tesseract-ocr dpkg-dev file python3 lintian appstream
        desktop-file-utils man-db locales)
      ;;
    --web)
      # The web page (emscripten; esbuild minifies and bundles the site's scripts), its local
      # server and its browser test. Node and npm count as there when their commands are,
      # however they were installed.
      packages+=(emscripten esbuild python3 chromium)
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "usage: deps.sh [--test] [--web]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
