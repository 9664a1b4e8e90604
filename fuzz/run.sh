#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one from its checked-in seed corpus.
#   fuzz/run.sh                 CI: a fixed number of inputs per target (FUZZ_RUNS, default below)
#   fuzz/run.sh --time 600      each target for 600 s, 2 jobs (FUZZ_JOBS) at a time
#   FUZZ_TARGETS="save_file"    only these targets
# New inputs go to a scratch copy of the corpus; a crash stops the run with a non-zero status and
# leaves the input in build-fuzz/findings/, to be added to fuzz/corpus/TARGET/ as a regression.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mode=runs
seconds=0
if [[ "${1:-}" == "--time" ]]; then
  mode=time
  seconds="${2:?--time needs seconds}"
fi
if ! command -v clang++ > /dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a > /dev/null 2>&1; then
  echo "fuzz: installing clang and its fuzzing runtime"
  apt-get install -y clang libclang-rt-14-dev > /dev/null 2>&1 || { apt-get update > /dev/null && apt-get install -y clang libclang-rt-14-dev > /dev/null; }
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVADEREZ_FUZZ=ON \
  -DVADEREZ_SDL=OFF -DVADEREZ_TESTS=OFF -DVADEREZ_BENCH=OFF > /dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" > /dev/null

# Inputs per target in CI, chosen so that all five take a minute or two on two cores.
declare -A runs=([options]=400000 [stored_strings]=120000 [save_file]=80000 [text_commands]=30000 [store_play]=8000 [submission]=20000)
mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
total=0
for target in ${FUZZ_TARGETS:-options stored_strings save_file text_commands store_play submission}; do
  work="$build/work/$target-$mode"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/fuzz/corpus/$target/"* "$work/"
  args=(-artifact_prefix="$build/findings/$target-" -print_final_stats=1 -max_len=4096 -timeout=25)
  if [[ $mode == runs ]]; then
    args+=(-runs="${FUZZ_RUNS:-${runs[$target]}}")
  else
    args+=(-max_total_time="$seconds" -fork="${FUZZ_JOBS:-2}" -ignore_crashes=0)
  fi
  start=$(date +%s)
  if "$build/fuzz/fuzz_$target" "${args[@]}" "$work" > "$build/findings/$target.log" 2>&1; then
    ok=yes
  else
    ok=no
    status=1
  fi
  # Inputs run: the final stats of a plain run, or the last status line of a forked one.
  n=$( (grep -h 'stat::number_of_executed_units' "$build/findings/$target.log" || true) | awk '{s+=$2} END {print s+0}')
  if [[ $n == 0 ]]; then
    n=$(grep -o '^#[0-9]*' "$build/findings/$target.log" | tail -1 | tr -d '#' || true)
    n=${n:-0}
  fi
  total=$((total + n))
  echo "fuzz $target: $n inputs in $(( $(date +%s) - start )) s, $([[ $ok == yes ]] && echo '0 findings' || echo "FINDING (see $build/findings/$target.log)")"
done
echo "fuzz: $total inputs in all"
exit $status
