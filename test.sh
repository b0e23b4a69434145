#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds the whole tree
# for 64-bit Windows with mingw-w64 and runs every test program with ctest under
# Wine's 64-bit loader, each under an Xvfb display and a Wine prefix of its own
# (scripts/test-isolated.sh). Exits non-zero on any failure.
#
#   ./test.sh [ctest arguments]     e.g. ./test.sh -R sdk_core
#   ./test.sh --i686                only compile the tree for 32-bit Windows
#   ./test.sh --build-only          set up and build the 64-bit tree, run nothing
#
# Environment: BUILD_DIR (default build-win64), JOBS (compile jobs, default:
# the cores), TEST_JOBS (tests at once, default: twice JOBS, since most test
# programs wait on windows, time-outs and peers far more than they compute),
# CMAKE_EXTRA_ARGS.
set -euo pipefail

SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
JOBS=${JOBS:-$(nproc)}
TEST_JOBS=${TEST_JOBS:-$((JOBS * 2))}
export BUILD_DIR JOBS TEST_JOBS
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=-all,err+module
# winedbg off: a crash ends the program with a failure instead of a dialog;
# mscoree/mshtml off: no Mono or Gecko installer when the prefix is made;
# wmp off: no media player, so that programs are tested failing soft without
# one (Wine's would need a sound device and codecs here).
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;wmp=d"
# A failing program's log shows its failures and figures, not a line per
# passing case, so that the failures stay in a shortened excerpt of the log.
export GTEST_BRIEF=${GTEST_BRIEF:-1}
export LC_ALL=C.UTF-8              # Wine takes the ANSI code page (1252) from it
WINE=/usr/lib/wine/wine64          # never /usr/bin/wine: it may pick the 32-bit loader
WINESERVER=/usr/lib/wine/wineserver

install_packages() {
  local pkgs=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
              mingw-w64-x86-64-dev mingw-w64-i686-dev libz-mingw-w64-dev
              googletest wine64 xvfb xauth unzip python3 curl
              sox lame mpg123 pulseaudio pulseaudio-utils fonts-dejavu-core
              libgl1 libglx-mesa0 libgl1-mesa-dri python3-pyftpdlib python3-aiosmtpd
              python3-cryptography fonts-wine)
  local missing=() p
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [[ $(id -u) == 0 ]] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {  # build <dir> <toolchain> [cmake args]
  local dir=$1 toolchain=$2
  shift 2
  echo "Configuring the build in $dir"
  cmake -S "$SRC_DIR" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$SRC_DIR/cmake/$toolchain" "$@" ${CMAKE_EXTRA_ARGS:-}
  echo "Building with $JOBS jobs"
  cmake --build "$dir" -j "$JOBS"
}

if [[ "${1:-}" == --i686 ]]; then
  install_packages
  build "${BUILD_DIR_I686:-$SRC_DIR/build-win32}" mingw-w64-i686.cmake
  exit 0
fi

if [[ "${1:-}" != --under-xvfb ]]; then
  install_packages
  build "$BUILD_DIR" mingw-w64-x86_64.cmake -DWINE_PREFIX="$WINEPREFIX"
  [[ "${1:-}" == --build-only ]] && exit 0
  # The tests run under a private X server (free display number picked by -a).
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
       bash "$SRC_DIR/test.sh" --under-xvfb "$@"
fi
shift   # --under-xvfb

# A step that fails before ctest prints nothing of its own: name it.
set -o errtrace
trap 'echo "test.sh: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR

SMALL_DISK="$BUILD_DIR/smalldisk"
SMALL_DISK_MOUNTED=

stop_wine() {
  local rc=$?
  "$WINESERVER" -k 2>/dev/null || true   # only this prefix's server and its programs
  "$WINESERVER" -w 2>/dev/null || true
  [[ -z $SMALL_DISK_MOUNTED ]] || umount "$SMALL_DISK" 2>/dev/null || true
  exit "$rc"
}

# A small disk of its own for the tests of copies that run out of space: a
# 1 MB tmpfs, which needs root; without it those tests skip. The folder is
# handed to the tests as a Windows path (Wine maps Z: to the Unix root).
mount_small_disk() {
  mkdir -p "$SMALL_DISK"
  mountpoint -q "$SMALL_DISK" && { umount "$SMALL_DISK" 2>/dev/null || true; }
  [[ $(id -u) == 0 ]] || return 0
  mount -t tmpfs -o size=1m,mode=0777 tmpfs "$SMALL_DISK" 2>/dev/null || return 0
  SMALL_DISK_MOUNTED=1
  export MIVOKA_SMALL_DISK="Z:${SMALL_DISK//\//\\}\\"
}

# The one prefix scripts/wine-prefix.sh makes: never run itself, the test
# programs run in copies of it (scripts/test-isolated.sh), the other tests
# in the shared prefix, a copy made when the template changes. Its server
# must have ended before anything copies it: only then is the registry on
# disk.
make_prefixes() {
  local template=$WINEPREFIX-template
  "$SRC_DIR/scripts/wine-prefix.sh" "$template" "$BUILD_DIR/wine-setup.log"
  WINEPREFIX=$template timeout 120 "$WINESERVER" -w 2>/dev/null ||
    WINEPREFIX=$template "$WINESERVER" -k 2>/dev/null || true
  if [[ ! -f $WINEPREFIX/.mivoka-prefix ||
        $(<"$WINEPREFIX/.mivoka-prefix") != $(<"$template/.mivoka-prefix") ]]; then
    # A server still running in the old prefix (a benchmark's, ended a
    # moment ago) writes its registry back as it goes, into the prefix
    # being removed.
    WINEPREFIX=$WINEPREFIX "$WINESERVER" -k 2>/dev/null || true
    WINEPREFIX=$WINEPREFIX timeout 60 "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    cp -a "$template" "$WINEPREFIX"
  fi
}

mkdir -p "$WINEPREFIX"
"$WINESERVER" -k 2>/dev/null || true     # a server left by an interrupted run
"$WINESERVER" -w 2>/dev/null || true
make_prefixes
"$WINESERVER" -p                         # persistent for the whole run
trap stop_wine EXIT
mount_small_disk

# Start Wine's services in the shared prefix here, their output in a log:
# started inside ctest they would hold the test's output pipe open.
"$SRC_DIR/scripts/wine-prefix.sh" "$WINEPREFIX" "$BUILD_DIR/wine-setup.log"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$TEST_JOBS" "$@"
