# SPDX-License-Identifier: MIT
# Sourced by the scripts, not run: paths taken from where the caller stands, and directories
# that a script empties only when it made them itself.

# Prints "<script>: MESSAGE" on standard error and exits with code 2.
paths_die() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 2
}

# The absolute form of PATH (what the argument NAME holds), from the caller's working
# directory: call it before the script changes directory. An empty path and / are refused.
absolute_path() { # NAME PATH
  local name=$1 path=$2
  [[ -n $path ]] || paths_die "$name is empty"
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

# Deletes DIR when it is the script's own (else refuses it), makes it afresh and marks it.
own_fresh_dir() { # DIR MARKER
  check_own_dir "$1" "$2"
  rm -rf -- "$1"
  mkdir -p -- "$1"
  : >"$1/$2"
}
