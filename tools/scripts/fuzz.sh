#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a bounded time, several at once.
#   FUZZ_SECONDS  time per target (default 180)
#   FUZZ_JOBS     targets run at the same time (default: the machine's cores)
#   FUZZ_TARGETS  the targets to run, blank-separated (default: every fuzz/corpus/<name>)
# New inputs go to build/fuzz/corpus/<name>/ (the kept corpus in fuzz/corpus/ is only
# read), findings to build/fuzz/findings/<name>/, each target's log to build/fuzz/logs/.
# Exits non-zero when a target found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_SECONDS:-180}"
jobs="${FUZZ_JOBS:-$(nproc)}"
build="$root/build/fuzz"

cmake --preset fuzz -S "$root" >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

targets="${FUZZ_TARGETS:-$(cd "$root/fuzz/corpus" && ls -d -- */ | tr -d /)}"
mkdir -p "$build/corpus" "$build/findings" "$build/logs"
# The targets write small host trees per input: a memory file system keeps that fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

run_target() {
  local name="$1"
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "$root/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1; then
    echo "$name: no finding in ${seconds}s ($(grep -o 'stat::number_of_executed_units: [0-9]*' \
      "$build/logs/$name.log" | grep -o '[0-9]*$') inputs run)"
  else
    echo "$name: FINDING, see $build/logs/$name.log and $build/findings/$name/"
    return 1
  fi
}
export -f run_target
export build root seconds

echo "Fuzzing for ${seconds}s per target, $jobs at a time:" $targets
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target "$1"' _ {} || status=$?
exit "$status"
