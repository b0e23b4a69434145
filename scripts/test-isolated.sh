#!/usr/bin/env bash
# Runs one test program under an X display and a Wine prefix of its own, so
# that test programs run side by side without sharing the focus, the
# foreground window, the clipboard or the registry.
#
#   test-isolated.sh <wine> <program> [arguments]
#
# Environment (set by the test's definition):
#   MIVOKA_SHARED_PREFIX    the prefix every test names in WINEPREFIX
#   MIVOKA_PREFIX_TEMPLATE  a copy of it as scripts/wine-prefix.sh made it,
#                           never run (test.sh makes it before the tests)
#   MIVOKA_OWN_PREFIX       where this test's copy goes (made anew each run)
# A test that names a prefix of its own in WINEPREFIX keeps it and the
# caller's display: its server and desktop already live there. Without a
# template (ctest started by hand) the program runs as it is.
#
# The display and the prefix's server are ended when the program ends, and by
# a watchdog outside ctest's reach when this script is killed at a time-out.
set -uo pipefail

wine=${1:?usage: test-isolated.sh <wine> <program> [arguments]}
shift
wineserver=$(dirname "$wine")/wineserver
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

template=${MIVOKA_PREFIX_TEMPLATE:-}
if [[ -z $template || ! -f $template/.mivoka-prefix || -z ${MIVOKA_OWN_PREFIX:-} ||
      ${WINEPREFIX:-} != "${MIVOKA_SHARED_PREFIX:-}" ]]; then
  exec "$wine" "$@"
fi

prefix=$MIVOKA_OWN_PREFIX
log=$prefix.log

# The copy shares the template's program files and tables through hard
# links (nothing writes them in place), and has its own copy of every other
# file: the registry, the .ini files and the user's folders are written.
copy_prefix() {
  rm -rf "$prefix"
  cp -al "$template" "$prefix" || return 1
  local f
  while IFS= read -r -d '' f; do
    cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f" || return 1
  done < <(find "$prefix" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.nls' \
                ! -iname '*.sys' ! -iname '*.drv' ! -iname '*.ocx' ! -iname '*.cpl' \
                ! -iname '*.acm' ! -iname '*.tlb' ! -iname '*.ttf' -print0)
}

xvfb_pid=
stop_all() {
  WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null
  WINEPREFIX=$prefix "$wineserver" -w 2>/dev/null
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null
}

# A free display number, chosen by the server itself: no race with the
# other tests starting beside this one.
start_display() {
  local fifo=$prefix.display
  rm -f "$fifo"
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >>"$log" 2>&1 &
  xvfb_pid=$!
  local number
  read -r -t 30 number <"$fifo"
  rm -f "$fifo"
  [[ -n $number ]] || return 1
  export DISPLAY=:$number
  unset XAUTHORITY     # the caller's cookie is for the caller's display
}

# Ends the display and the server once this script is gone, however it
# ended: ctest kills the script and its children at a time-out, so the
# watchdog leaves the process tree (double fork, own session).
start_watchdog() {
  local me=$$
  ( setsid bash -c '
      while kill -0 "$0" 2>/dev/null; do sleep 2; done
      WINEPREFIX="$1" "$2" -k 2>/dev/null
      kill "$3" 2>/dev/null' "$me" "$prefix" "$wineserver" "$xvfb_pid" \
      </dev/null >/dev/null 2>&1 & )
}

# CPU seconds of a process from /proc (user and system clock ticks).
cpu_of() {
  local fields
  read -r -a fields <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
  # The command field is "(name)" without blanks for Xvfb and wineserver.
  echo $(( (fields[13] + fields[14]) / $(getconf CLK_TCK) ))
}

# What the test cost the machine beside its wall time, in <prefix>.load:
# how far it only waits decides how many tests may share a core.
record_load() {
  local wall=$1 server=0 pid t
  local want
  want=$(printf 'server-%x-%x' "0x$(stat -c %D "$prefix")" "$(stat -c %i "$prefix")")
  for pid in /proc/[0-9]*; do
    [[ $(readlink "$pid/cwd" 2>/dev/null) == */"$want" ]] && server=$(cpu_of "${pid#/proc/}")
  done
  times >"$prefix.times"             # in this shell: a subshell has no children
  t=$(tail -1 "$prefix.times")       # the children's user and system time
  rm -f "$prefix.times"
  local user=${t%% *} sys=${t##* }
  user=${user%s}; sys=${sys%s}
  local children
  children=$(awk -v u="$user" -v s="$sys" 'function sec(x,  m){split(x, m, "m"); return m[1]*60 + m[2]}
                                          BEGIN {printf "%d", sec(u) + sec(s)}')
  printf 'wall %s program %s server %s display %s\n' "$wall" "$children" "$server" \
         "$(cpu_of "$xvfb_pid")" >"$prefix.load"
}

copy_prefix || { echo "test-isolated: cannot copy $template to $prefix" >&2; exit 1; }
: >"$log"
start_display || { echo "test-isolated: Xvfb did not start (see $log)" >&2; stop_all; exit 1; }
start_watchdog
export WINEPREFIX=$prefix

# The server outlives each program of the test; Wine's services and desktop
# start here with their output in the log, not in the test's output pipe.
"$wineserver" -p </dev/null >>"$log" 2>&1
"$scripts/wine-prefix.sh" "$prefix" "$log"

start=$SECONDS
"$wine" "$@"
rc=$?
record_load $((SECONDS - start))
stop_all
exit "$rc"
