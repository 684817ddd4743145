#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine and checks the installed game.
#
#   scripts/package_ci.sh [BUILD_DIR]     (default: build/package)
#
# Needs dpkg-dev for the package's dependencies (scripts/deps.sh --test installs it).
# Works as root, or through sudo for an ordinary user.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}

scripts/deps.sh --test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGOMOKU20_TESTS=OFF -DGOMOKU20_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/gomoku20_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/gomoku20_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq --reinstall "./$deb"

fail() {
  echo "package_ci: $*" >&2
  exit 1
}
version=$(sed -n 's/^project(gomoku20 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $(/usr/bin/gomoku20 --version) == "gomoku20 $version" ]] ||
  fail "/usr/bin/gomoku20 --version says '$(/usr/bin/gomoku20 --version)', not gomoku20 $version"
for f in /usr/bin/gomoku20-probe /usr/bin/pbrain-gomoku20 \
  /usr/share/applications/gomoku20.desktop /usr/share/man/man6/gomoku20.6 \
  /usr/share/icons/hicolor/scalable/apps/gomoku20.svg; do
  [[ -e $f ]] || fail "$f is not installed"
done
for size in 32 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/gomoku20.png
  [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] || fail "$icon: $(file -b "$icon")"
done
grep -qx 'Categories=Game;BoardGame;' /usr/share/applications/gomoku20.desktop ||
  fail "the menu entry is not in Game;BoardGame;"
grep -qx 'Exec=gomoku20' /usr/share/applications/gomoku20.desktop || fail "the menu entry does not start gomoku20"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/gomoku20.desktop
fi
dpkg-query -W -f='${Depends}\n' gomoku20 | grep -q libsdl2 || fail "the package does not depend on SDL2"

# The installed game plays: name, one move, then Esc and ANO end it with exit code 0.
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'key Enter\nclick 370 235\nkey Esc\nkey a\n' >"$script"
code=0
/usr/bin/gomoku20 --headless --script "$script" 2>/dev/null || code=$?
[[ $code == 0 ]] || fail "the installed game ended a scripted game with $code"
echo "== installed $(/usr/bin/gomoku20 --version) runs; menu entry, icons and manual page in place"
