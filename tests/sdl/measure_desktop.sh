#!/bin/bash
# Whole-process figures of the desktop window on the run screen: start-up to the first drawn
# frame, peak memory (VmHWM) and CPU while idle for 10 s, for one renderer.
# usage: tests/sdl/measure_desktop.sh BUILD/vaderez [software|accelerated|default] [settle-seconds]
# Needs a display (e.g. `Xvfb :99 &` and DISPLAY=:99).
set -u
BIN=${1:?usage: measure_desktop.sh BINARY [renderer] [settle]}
REND=${2:-default}
SETTLE=${3:-6}
IDLE=10
args=(--memory --scene Main --area 0 --lang en --seed 1 --clock 2026-12-22T10:00:00)
[ "$REND" != default ] && args+=(--renderer "$REND")
LOG=$(mktemp)
VADEREZ_STARTUP_TRACE=1 VADEREZ_LAUNCH_NS=$(date +%s%N) "$BIN" "${args[@]}" 2>"$LOG" &
PID=$!
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
cpu_ns() { awk '{print $1}' "/proc/$PID/schedstat"; }
sleep "$SETTLE"
if ! kill -0 "$PID" 2>/dev/null; then echo "the game ended early:"; cat "$LOG"; exit 1; fi
t0=$(ticks); n0=$(cpu_ns)
sleep "$IDLE"
t1=$(ticks); n1=$(cpu_ns)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$PID/status")
threads=$(awk '/Threads/ {print $2}' "/proc/$PID/status")
kill -TERM "$PID"; wait "$PID" 2>/dev/null
hz=$(getconf CLK_TCK)
echo "renderer:    $(grep -o 'renderer [a-z0-9_]* ([^)]*)' "$LOG" | head -1)"
echo "first frame: $(grep -o '[0-9.]* ms after launch' "$LOG" | head -1)"
echo "peak memory: $((hwm / 1024)) MiB (VmHWM ${hwm} kB), threads: $threads"
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$IDLE" -v na="$n0" -v nb="$n1" \
    'BEGIN { printf "idle CPU:    %.2f %% of a core over %d s (%d ticks; %.1f ms of CPU by schedstat)\n", (b - a) / hz / s * 100, s, b - a, (nb - na) / 1e6 }'
rm -f "$LOG"
