# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts, not run: paths taken from where the caller stands, and directories
# that a script empties only when it made them itself.

# Prints "<script>: MESSAGE" on standard error and exits with code 2.
paths_die() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 2
}

# Refuses VALUE, what the argument NAME holds, when it begins with "-": passed on, another
# program would take it for one of its options. HINT, when given, follows in the message.
no_option() { # NAME VALUE [HINT]
  [[ $2 != -* ]] || paths_die "$1 '$2' begins with '-' and would be taken for an option${3:+; $3}"
}

# The full hash of the commit that REV (what the argument NAME holds) names, or a refusal:
# resolved before REV reaches any other git command.
commit_of() { # NAME REV
  local hash
  no_option "$1" "$2"
  hash=$(git rev-parse --verify --quiet --end-of-options "$2^{commit}" 2>/dev/null) ||
    paths_die "$1 '$2' is not a commit of this repository"
  printf '%s\n' "$hash"
}

# The absolute form of PATH (what the argument NAME holds), from the caller's working
# directory: call it before the script changes directory. An empty path and / are refused.
absolute_path() { # NAME PATH
  local name=$1 path=$2
  [[ -n $path ]] || paths_die "$name is empty"
  no_option "$name" "$path" "name such a path as ./$path"
  [[ $path == /* ]] || path=$PWD/$path
  path=$(realpath -m -- "$path")
  [[ $path != / ]] || paths_die "$name is the root directory /"
  printf '%s\n' "$path"
}

# Whether DIR may be deleted and made afresh by the script whose marker file is MARKER: it
# does not exist, is empty, or holds MARKER, which own_fresh_dir leaves in what it makes.
is_own_dir() { # DIR MARKER
  [[ ! -e $1 && ! -L $1 ]] || [[ -d $1 && ! -L $1 && -f $1/$2 ]] ||
    [[ -d $1 && ! -L $1 && -z $(ls -A -- "$1") ]]
}

# Refuses DIR, before the script does anything, unless is_own_dir says it is the script's.
check_own_dir() { # DIR MARKER
  is_own_dir "$1" "$2" ||
    paths_die "$1 exists and was not made by this script (it holds no $2); remove it yourself or name another directory"
}

# Makes DIR afresh and marks it as the script's own: a DIR that holds MARKER is deleted first,
# an empty one is used as it is, anything else is refused. Whatever a directory holds besides
# the marker, its shape never makes it the script's.
own_fresh_dir() { # DIR MARKER
  check_own_dir "$1" "$2"
  if [[ -f $1/$2 ]]; then rm -rf -- "$1"; fi
  mkdir -p -- "$1"
  : >"$1/$2"
}

# Makes a fresh directory of the script's own under $TMPDIR (or /tmp), gomoku20-NAME.XXXXXX,
# marks it with MARKER and prints its absolute path.
own_temp_dir() { # NAME MARKER
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/gomoku20-$1.XXXXXX") || paths_die "no temporary directory could be made"
  dir=$(realpath -- "$dir")
  : >"$dir/$2"
  printf '%s\n' "$dir"
}

# Deletes DIR only when it is a directory of the script's own, as own_temp_dir made it: an
# absolute path other than /, no symbolic link, holding MARKER. Anything else is left alone.
remove_own_temp_dir() { # DIR MARKER
  [[ $1 == /?* && ! -L $1 && -d $1 && -f $1/$2 ]] || return 0
  rm -rf -- "$1"
}
