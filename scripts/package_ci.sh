#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package twice and checks it: the two builds identical, lintian, the AppStream
# metadata and the menu entry valid; then installs it on this machine and checks the installed game.
#
#   scripts/package_ci.sh [WORK_DIR]     (default: build/package)
#
# The package is made from the last commit (scripts/build_deb.sh), so uncommitted changes are not
# in it. The two builds run one after the other in two directories of different names, with
# different umasks and time zones; any difference between the two .deb files is an error.
# Works as root, or through sudo for an ordinary user.
#
# WORK_DIR is taken from where the caller stands; an empty one and / are refused. The script
# writes only in directories it makes there (the two builds, each refused by build_deb.sh when it
# is not its own, and the unpacked package inside the first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/paths.sh"
[[ $# -le 1 ]] || {
  echo "usage: scripts/package_ci.sh [WORK_DIR]" >&2
  exit 2
}
work=$(absolute_path WORK_DIR "${1-$root/build/package}")
for build in first second-build; do check_own_dir "$work/$build" .made-by-build_deb; done
cd "$root"

fail() {
  echo "package_ci: $*" >&2
  exit 1
}

scripts/deps.sh --test

echo "== two builds of the package"
first=$(scripts/build_deb.sh "$work/first" | tail -n 1)
second=$( (umask 077 && TZ=Pacific/Kiritimati scripts/build_deb.sh "$work/second-build") | tail -n 1)
sha256sum "$first" "$second"
cmp "$first" "$second" || fail "two builds of the same commit differ: $first $second"
deb=$first
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"

echo "== lintian"
# Errors and warnings fail; pedantic and informational tags are shown too.
lintian --display-info --pedantic --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

echo "== AppStream metadata and menu entry"
# appstreamcli --strict fails on anything but pedantic remarks.
tree=$work/first/tree
dpkg-deb -x "$deb" "$tree"
id=org.gomoku20.gomoku20
appstreamcli validate --no-net --strict --pedantic "$tree/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli: the metadata is not valid"
appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli: the installed tree is not valid"
remarks=$(desktop-file-validate "$tree/usr/share/applications/$id.desktop") ||
  fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"

echo "== install"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt or dpkg run on the machine instead of failing at once.
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 --reinstall "$deb"

version=$(sed -n 's/^project(gomoku20 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $(/usr/games/gomoku20 --version) == "gomoku20 $version" ]] ||
  fail "/usr/games/gomoku20 --version says '$(/usr/games/gomoku20 --version)', not gomoku20 $version"
for f in /usr/games/gomoku20-probe /usr/games/pbrain-gomoku20 \
  /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/$id.svg \
  /usr/share/man/man6/gomoku20.6.gz /usr/share/man/man6/pbrain-gomoku20.6.gz \
  /usr/share/man/man1/gomoku20-probe.1.gz \
  /usr/share/doc/gomoku20/copyright /usr/share/doc/gomoku20/changelog.gz; do
  [[ -e $f ]] || fail "$f is not installed"
done
for size in 32 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] || fail "$icon: $(file -b "$icon")"
done
grep -qx 'Categories=Game;BoardGame;' /usr/share/applications/$id.desktop ||
  fail "the menu entry is not in Game;BoardGame;"
grep -qx 'Exec=gomoku20' /usr/share/applications/$id.desktop || fail "the menu entry does not start gomoku20"
grep -q "<release version=\"$version\"" /usr/share/metainfo/$id.metainfo.xml ||
  fail "the AppStream metadata has no release $version"
zcat /usr/share/man/man6/gomoku20.6.gz | grep -q "^\.TH GOMOKU20 6 .*\"gomoku20 $version\"" ||
  fail "the manual page is not of version $version"
dpkg-query -W -f='${Depends}\n' gomoku20 | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-query -W -f='${Depends}\n' gomoku20 | grep -q libpng16 || fail "the package does not depend on libpng"
# The game links its libraries like any Debian program: the C++ runtime, libpng and libX11 are
# shared libraries of the installed game, so that the package's dependencies (all from
# dpkg-shlibdeps) name them and Debian's updates of them reach it.
needed=$(ldd /usr/games/gomoku20)
for library in libstdc++.so.6 libpng16.so.16 libX11.so.6; do
  grep -q "$library => /" <<<"$needed" || fail "the installed game does not link $library"
done
dpkg-query -W -f='${Depends}\n' gomoku20 | grep -q libstdc++6 || fail "the package does not depend on libstdc++6"
dpkg-query -W -f='${Depends}\n' gomoku20 | grep -q libx11-6 || fail "the package does not depend on libx11-6"
dpkg-query -W -f='${Recommends}\n' gomoku20 | grep -q xfonts-base ||
  fail "the package does not recommend xfonts-base (the help box's fonts)"
[[ $(printf 'START 20\nBEGIN\nEND\n' | /usr/games/pbrain-gomoku20) == $'OK\n9,9' ]] ||
  fail "the installed engine does not open at 9,9"

# The installed game plays: name, one move, then Esc and ANO end it with exit code 0.
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'key Enter\nclick 370 235\nkey Esc\nkey a\n' >"$script"
code=0
/usr/games/gomoku20 --headless --script "$script" 2>/dev/null || code=$?
[[ $code == 0 ]] || fail "the installed game ended a scripted game with $code"
echo "== installed $(/usr/games/gomoku20 --version) runs; menu entry, metadata, icons, manual pages in place"
