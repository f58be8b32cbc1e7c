#!/usr/bin/env bash
# The program at rest: a solo game waiting for the player's bid, the pointer still over the
# table, for a while (60 s unless told). For each program named, in turns (--repeat N rounds):
# the share of a core it used, the wake-ups a second of all its threads (voluntary context
# switches from /proc/<pid>/task/*/status), its peak memory (VmHWM) and a screenshot of the
# table at the end, to see that the bid panel was up the whole time.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/idle-at-bid.sh [--seconds S] [--repeat N] \
#       [--cpus 2,3] [--shots DIR] NAME=PROGRAM ...
#
# A PROGRAM without plug-ins beside it (the empty Qt window) is only shown and measured.
# Every program gets the same fresh configuration and SDL's dummy sound driver.
set -euo pipefail

seconds=60
repeat=1
cpus=2,3
shots=""
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    *=*) programs+=("$1"); shift ;;
    *) echo "usage: $0 [--seconds S] [--repeat N] [--cpus a,b] [--shots DIR] NAME=PROGRAM ..." >&2; exit 2 ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || { echo "$0: no program" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "$0: needs an X display (run it under xvfb-run)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "$0: needs xdotool (scripts/setup installs it)" >&2; exit 2; }

base=$(mktemp -d /tmp/idle-at-bid.XXXXXX)
trap 'rm -rf "$base"' EXIT

# The first start's questions answered: welcome shown, no full screen, no opening movie.
fresh_configuration() {
  rm -rf "$base/config" "$base/cache" "$base/runtime"
  mkdir -p "$base/config/zorrins-pallow" "$base/cache"
  mkdir -m 700 "$base/runtime"
  printf '%s\n' "Zorrin's Pallow registry file, version 1" "" \
    '[Software\Quenbrook\Pallow\1.0]' '"150"=dword:00000000' "" \
    '[Software\Quenbrook\Mumkins\1.0]' '"123"=dword:00000000' '"21000"=dword:00000000' > "$base/config/zorrins-pallow/registry"
}

# CPU time in nanoseconds of all its threads (their run time from schedstat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d\n", n}'; }
# Voluntary context switches of all its threads.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

measure() {
  local name=$1 program=$2 round=$3
  fresh_configuration
  XDG_CONFIG_HOME="$base/config" XDG_CACHE_HOME="$base/cache" XDG_RUNTIME_DIR="$base/runtime" \
    SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$program" >/dev/null 2>&1 &
  local pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$window" ] || { echo "$name: no window" >&2; kill -KILL "$pid"; return 1; }
  # The pointer rests over the middle of the table, clear of the panels' buttons.
  xdotool mousemove --window "$window" 300 150
  sleep 1
  if [ -n "$(ls "$(dirname "$program")" | grep -i '^pla.*\.dll$' || true)" ]; then
    # A click on the idle table asks "Shall we play a game?"; Play is the default button. The
    # deal and the computer seats' bids come before the player's.
    xdotool click 1
    sleep 1
    xdotool key Return
    sleep 20
  fi
  local ns0 wake0 ns1 wake1
  ns0=$(cpu_ns "$pid")
  wake0=$(wakeups "$pid")
  sleep "$seconds"
  ns1=$(cpu_ns "$pid")
  wake1=$(wakeups "$pid")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -window root "$shots/$name-$round.png"
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v t=$((ns1 - ns0)) -v w=$((wake1 - wake0)) -v s="$seconds" -v m="$hwm" \
    'BEGIN {printf "%-8s cpu %.3f%% of a core   wake-ups %.1f/s   peak memory %.1f MB\n", n, 100 * t / 1e9 / s, w / s, m / 1024}'
}

echo "at rest for $seconds s, $repeat round(s), pinned to CPUs $cpus:"
for ((r = 1; r <= repeat; r++)); do
  for entry in "${programs[@]}"; do
    measure "${entry%%=*}" "$(realpath "${entry#*=}")" "$r"
  done
done
