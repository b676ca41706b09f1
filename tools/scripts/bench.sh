#!/usr/bin/env bash
# Benchmark: a full pexor run, in plain mode and under a pseudo-terminal, against the
# floor reader on the same message bases, on a large sample host and on one ten times
# smaller (same areas, a tenth of the messages). Two phases: warm (the bases in the
# page cache) and cold (the bases dropped from the page cache before every run, with
# POSIX_FADV_DONTNEED, which needs no root); in the cold phase pexor runs with and
# without its read-ahead, the floor reader with and without hints. Runs alternate
# within each round, so a drifting machine shifts all modes alike; medians are printed
# with their ratios, the peak resident memory of the plain runs and the terminal bytes
# per area.
#
# Knobs (environment): BENCH_RUNS rounds per host and phase (default 7), BENCH_AREAS
# (2000), BENCH_SIZE message bases of the large host (1G; K, M, G count in 1024s),
# BENCH_DIR where the hosts are written (default $TMPDIR or /tmp), BENCH_KEEP=1 keeps
# them, BENCH_COLD=0 skips the cold phase, BENCH_STRICT=1 makes a missed target fail
# the script (status 3), BENCH_BASELINE=<binary> times an earlier build in the same
# rounds, for before/after figures, BENCH_OUTPUT_PAIRS pairs for the cost of the
# extension outputs (default 101).
set -euo pipefail
export LC_ALL=C

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/default"
pexor="$build/pexor"
hostgen="$build/pexor-hostgen"
floor="$build/pexor-floor"
pty="$build/pexor-pty"
gnu_time=/usr/bin/time
baseline="${BENCH_BASELINE:-}"

runs="${BENCH_RUNS:-7}"
areas="${BENCH_AREAS:-2000}"
wanted_size="$(numfmt --from=iec "${BENCH_SIZE:-1G}")"
parent="${BENCH_DIR:-${TMPDIR:-/tmp}}"
# The run the benchmark times: node 1, network 2, ordered by flow.
pexor_args=(1 NETWORKID=2 /FLOW)
# Files the hinting floor reader keeps ahead, as pexor's default read-ahead does.
floor_hint=32
cold="${BENCH_COLD:-1}"
# pexor's own default read-ahead, whatever the caller's environment says.
unset PEXOR_READ_AHEAD

die() {
  echo "bench: $*" >&2
  exit 1
}

[[ "$runs" =~ ^[1-9][0-9]*$ ]] || die "BENCH_RUNS must be a positive number"
[[ "$areas" =~ ^[1-9][0-9]*$ ]] || die "BENCH_AREAS must be a positive number"
[ -z "$baseline" ] || [ -x "$baseline" ] || die "BENCH_BASELINE is not an executable: $baseline"
[ -x "$gnu_time" ] || die "GNU time is missing (Debian package: time)"
[[ "$cold" =~ ^[01]$ ]] || die "BENCH_COLD must be 0 or 1"
if [ ! -x "$pexor" ] || [ ! -x "$hostgen" ] || [ ! -x "$floor" ] || [ ! -x "$pty" ]; then
  echo "Building the default preset first ..."
  cmake --preset default -S "$root" >/dev/null
  cmake --build --preset default -j "$(nproc)" >/dev/null
fi

mkdir -p "$parent"
work="$(mktemp -d "$parent/pexor-bench-XXXXXX")"
cleanup() {
  if [ "${BENCH_KEEP:-0}" = 1 ]; then
    echo "The hosts stay in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

# Both hosts together take 1.1 times the large one's bases, plus area lists, network
# files and reports; keep a margin for whatever else writes to the same disk.
avail="$(df -B1 --output=avail "$work" | tail -n 1 | tr -d ' ')"
margin=$((64 * 1048576))
need=$((wanted_size + wanted_size / 10 + wanted_size / 20 + margin))
large_size="$wanted_size"
if [ "$avail" -lt "$need" ]; then
  large_size=$(((avail - margin) * 20 / 23))
  [ "$large_size" -ge $((16 * 1048576)) ] || die "only $(mib "$avail") free in $parent"
  echo "The free disk in $parent ($(mib "$avail")) does not hold $(mib "$wanted_size"):" \
    "the large host gets $(mib "$large_size") of message bases."
fi
small_size=$((large_size / 10))
mem_avail=$(($(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) * 1024))
if [ "$mem_avail" -lt $((large_size * 3 / 2)) ]; then
  echo "Warning: $(mib "$mem_avail") of available memory may not keep the large host in" \
    "the page cache; its timings may include disk reads."
fi

today="$(date +%F)"
declare -A drive_of
generate() {
  local name="$1" size="$2" out
  out="$("$hostgen" --out "$work/$name" --today "$today" --areas "$areas" \
    --total-size "$size" --networks 2 --seed 1)" || die "the generator failed for $name"
  echo "  $name: $(echo "$out" | tail -n 2 | head -n 1)"
  drive_of[$name]="$(echo "$out" | tail -n 1 | sed 's/^PEXOR_DRIVE_C=//')"
}
echo "Generating the sample hosts in $work ..."
generate large "$large_size"
generate small "$small_size"

# The message bases of a host, one per line, for the floor reader.
bases() { find "$work/$1/BBS/MSGS" -maxdepth 1 -type f -iname '*.dat' | sort; }
# Areas whose base holds at least one whole record: each gives one report line.
expected_lines() { find "$work/$1/BBS/MSGS" -maxdepth 1 -type f -iname '*.dat' -size +581c | wc -l; }

# Each runner leaves its wall time in microseconds in $elapsed and GNU time's peak
# resident set (KiB) of the program it started in $rss.
elapsed=0
rss=0
micros() { local t="${EPOCHREALTIME/./}"; echo "$((10#$t))"; }
timed() {
  local out="$1" status start end
  shift
  # The last run's output file goes before the clock starts: emptying a file frees its
  # blocks, which a file system mounted with discard waits for, and that wait is the
  # shell's, not the program's.
  if [ -f "$out" ]; then rm -f "$out"; fi
  rm -f "$work/stderr"
  start="$(micros)"
  status=0
  "$@" >"$out" 2>"$work/stderr" </dev/null || status=$?
  end="$(micros)"
  elapsed=$((end - start))
  rss="$(tail -n 1 "$work/rss")"
  [ "$status" -eq 0 ] || { cat "$work/stderr" >&2; die "'$*' ended with status $status"; }
}

run_plain() {
  local host="$1" binary="${2:-$pexor}"
  cd "$work/$host/BBS"
  PEXOR_DRIVE_C="${drive_of[$host]}" timed "$work/plain.out" \
    "$gnu_time" -f %M -o "$work/rss" "$binary" "${pexor_args[@]}"
  cd "$work"
}

run_terminal() {
  local host="$1" binary="${2:-$pexor}"
  cd "$work/$host/BBS"
  # An 80x25 pseudo-terminal with TERM set, as a terminal session gives (script(1)
  # would hand over TERM=dumb and a 0x0 terminal, and waits on fixed timeouts at the
  # end that would be timed as pexor's). The log holds every byte sent to it.
  PEXOR_DRIVE_C="${drive_of[$host]}" TERM=xterm-256color timed /dev/null \
    "$gnu_time" -f %M -o "$work/rss" \
    "$pty" --rows 25 --cols 80 --log "$work/terminal.out" -- "$binary" "${pexor_args[@]}"
  cd "$work"
}

run_baseline_plain() { run_plain "$1" "$baseline"; }
run_baseline_terminal() { run_terminal "$1" "$baseline"; }
run_no_read_ahead() {
  local PEXOR_READ_AHEAD=0
  export PEXOR_READ_AHEAD
  run_plain "$1"
}

run_floor() {
  local host="$1"
  mapfile -t files < <(bases "$host")
  timed "$work/floor.out" "$gnu_time" -f %M -o "$work/rss" "$floor" "${files[@]}"
}

run_floor_hint() {
  local host="$1"
  mapfile -t files < <(bases "$host")
  timed "$work/floor.out" "$gnu_time" -f %M -o "$work/rss" "$floor" --hint "$floor_hint" \
    "${files[@]}"
}

# The bases leave the page cache (clean pages; the floor reader syncs them first).
drop_bases() {
  mapfile -t files < <(bases "$1")
  "$floor" --drop "${files[@]}"
}
cached_percent() {
  mapfile -t files < <(bases "$1")
  "$floor" --cached "${files[@]}"
}

report_lines() {
  local report
  report="$(find "$work/$1/BBS" -maxdepth 1 -iname pexor.txt -print -quit)"
  [ -n "$report" ] || die "no pexor.txt after the run on the $1 host"
  grep -c $'[0-9]\\.[0-9]\r$' "$report" || true
}

# The runs must have done the real work: every area in the report, the screen drawn.
check_runs() {
  local host="$1" want got esc
  want="$(expected_lines "$host")"
  run_plain "$host"
  got="$(report_lines "$host")"
  [ "$got" -eq "$want" ] || die "plain run on $host: $got area lines in pexor.txt, not $want"
  if grep -q $'\e' "$work/plain.out"; then die "plain run on $host wrote escape sequences"; fi
  run_terminal "$host"
  got="$(report_lines "$host")"
  [ "$got" -eq "$want" ] || die "terminal run on $host: $got area lines in pexor.txt, not $want"
  esc="$(tr -cd '\033' <"$work/terminal.out" | wc -c)"
  [ "$esc" -gt 0 ] && grep -q 'Message Flow' "$work/terminal.out" ||
    die "terminal run on $host did not draw the screen"
  run_floor "$host"
  echo "  $host: $want area lines in both reports; the terminal run drew the screen" \
    "($esc escape sequences)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
max() { sort -n | tail -n 1; }

declare -A times
# The modes of each phase; a mode m is timed by run_m. Another comparison adds its
# mode (and its runner) here.
warm_modes=(plain terminal floor)
cold_modes=(plain floor_hint no_read_ahead floor)
if [ -n "$baseline" ]; then
  warm_modes+=(baseline_plain baseline_terminal)
  cold_modes+=(baseline_plain)
fi
phases=(warm)
[ "$cold" = 0 ] || phases+=(cold)

# measure PHASE HOST MODE...: the rounds of one phase on one host.
measure() {
  local phase="$1" host="$2" round i mode at
  shift 2
  local modes=("$@")
  for ((round = 0; round < runs; round++)); do
    # Rotated, and backwards every other round: no mode always runs first or always
    # follows the same one (a run after one that churned through memory is slower).
    for ((i = 0; i < ${#modes[@]}; i++)); do
      at=$(((i + round) % ${#modes[@]}))
      if ((round % 2 == 1)); then at=$((${#modes[@]} - 1 - at)); fi
      mode="${modes[$at]}"
      if [ "$phase" = cold ]; then drop_bases "$host"; fi
      "run_$mode" "$host"
      times[$phase.$host.$mode]+="$elapsed "
      if [ "$mode" = plain ]; then times[$host.rss]+="$rss "; fi
      if [ "$mode" = terminal ]; then times[$host.bytes]+="$(wc -c <"$work/terminal.out") "; fi
    done
  done
}

echo "Warming the page cache and checking the runs ..."
for host in large small; do check_runs "$host"; done
if [ "$cold" = 1 ]; then
  drop_bases large
  left="$(cached_percent large)"
  if [ "$left" != unknown ] && [ "$left" -gt 10 ]; then
    echo "Warning: $left% of the large host's bases stayed in the page cache after the" \
      "drop; the cold figures are not cold."
  fi
  echo "  dropping the bases from the page cache works (${left}% left cached)"
fi
for phase in "${phases[@]}"; do
  if [ "$phase" = warm ]; then
    echo "Timing $runs warm rounds per host (${warm_modes[*]} alternating) ..."
    for host in large small; do measure warm "$host" "${warm_modes[@]}"; done
  else
    echo "Timing $runs cold rounds per host (${cold_modes[*]} alternating," \
      "the bases dropped before each run) ..."
    for host in large small; do measure cold "$host" "${cold_modes[@]}"; done
  fi
done

figure() { tr ' ' '\n' <<<"${times[$1]}" | grep . | "$2"; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
# pair_ratio PHASE.HOST A B: the median over the rounds of A's time over B's in the same
# round, so that a drift of the machine from round to round cancels out.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
pair_ratio() {
  paste -d ' ' <(figure_list "$1.$2") <(figure_list "$1.$3") |
    awk '{ print $1 / $2 }' | median | awk '{ printf "%.2f", $1 }'
}
figure_list() { tr ' ' '\n' <<<"${times[$1]}" | grep .; }
missed=0
# target LABEL SHOWN VALUE LIMIT [le]: one target line, met when VALUE < LIMIT (or
# VALUE <= LIMIT with le); a miss is remembered for BENCH_STRICT.
target() {
  local label="$1" shown="$2" value="$3" limit="$4" op="${5:-lt}" said=met
  if ! awk -v v="$value" -v limit="$limit" -v op="$op" \
    'BEGIN { exit !(op == "le" ? v <= limit : v < limit) }'; then
    said=MISSED
    missed=1
  fi
  printf '  %-46s %-16s %s\n' "$label" "$shown" "$said"
}
size_of() { numfmt --to=iec "$([ "$1" = large ] && echo "$large_size" || echo "$small_size")"; }

echo
echo "pexor ${pexor_args[*]}; medians of $runs rounds, warm page cache (each ratio the median"
echo "of the rounds' own ratios)"
printf '%-6s %9s %10s %9s %9s %9s %11s %10s\n' host bases "plain ms" "tty ms" "floor ms" \
  plain/fl tty/floor "tty B/area"
declare -A rss_of
for host in large small; do
  plain="$(figure "warm.$host.plain" median)"
  terminal="$(figure "warm.$host.terminal" median)"
  floor_us="$(figure "warm.$host.floor" median)"
  lines="$(expected_lines "$host")"
  per_area="$(awk -v b="$(figure "$host.bytes" max)" -v n="$lines" 'BEGIN { printf "%.0f", b / n }')"
  rss_of[$host]="$(figure "$host.rss" max)"
  printf '%-6s %9s %10s %9s %9s %9s %11s %10s\n' "$host" "$(size_of "$host")" \
    "$(ms "$plain")" "$(ms "$terminal")" "$(ms "$floor_us")" \
    "$(pair_ratio "warm.$host" plain floor)" "$(pair_ratio "warm.$host" terminal floor)" "$per_area"
  declare "plain_ratio_$host=$(pair_ratio "warm.$host" plain floor)"
  declare "tty_ratio_$host=$(pair_ratio "warm.$host" terminal floor)"
  declare "per_area_$host=$per_area"
done
if [ "$cold" = 1 ]; then
  echo
  echo "The same, cold page cache (the bases dropped before each run), medians of $runs rounds;"
  echo "read-ahead: pexor's default (no RA: PEXOR_READ_AHEAD=0); hinting floor: --hint $floor_hint"
  printf '%-6s %9s %10s %9s %9s %10s %10s %11s\n' host bases "plain ms" "no RA ms" "floor ms" \
    "hinting ms" plain/hint "no RA/floor"
  for host in large small; do
    plain="$(figure "cold.$host.plain" median)"
    no_ra="$(figure "cold.$host.no_read_ahead" median)"
    floor_us="$(figure "cold.$host.floor" median)"
    hinting="$(figure "cold.$host.floor_hint" median)"
    printf '%-6s %9s %10s %9s %9s %10s %10s %11s\n' "$host" "$(size_of "$host")" \
      "$(ms "$plain")" "$(ms "$no_ra")" "$(ms "$floor_us")" "$(ms "$hinting")" \
      "$(pair_ratio "cold.$host" plain floor_hint)" "$(pair_ratio "cold.$host" no_read_ahead floor)"
    declare "cold_ratio_$host=$(pair_ratio "cold.$host" plain floor_hint)"
  done
fi
if [ -n "$baseline" ]; then
  echo "Baseline $baseline, timed in the same rounds:"
  for host in large small; do
    line="  $host: plain $(ms "$(figure "warm.$host.baseline_plain" median)") ms,"
    line+=" terminal $(ms "$(figure "warm.$host.baseline_terminal" median)") ms"
    if [ "$cold" = 1 ]; then
      line+=", cold plain $(ms "$(figure "cold.$host.baseline_plain" median)") ms"
    fi
    echo "$line"
  done
fi
rss_large=$((rss_of[large] * 1024))
rss_small=$((rss_of[small] * 1024))
rss_worst=$((rss_large > rss_small ? rss_large : rss_small))
rss_spread="$(awk -v a="$rss_large" -v b="$rss_small" \
  'BEGIN { d = a > b ? a - b : b - a; m = a < b ? a : b; printf "%.1f", 100 * d / m }')"
echo "Peak resident memory of the plain run: large $(mib "$rss_large"), small $(mib "$rss_small")," \
  "${rss_spread}% apart"
worst_bytes=$((per_area_large > per_area_small ? per_area_large : per_area_small))
echo
echo "Targets at $areas areas, large host $(size_of large), small host $(size_of small):"
if [ "$cold" = 1 ]; then
  target "cold, large: plain / hinting floor <= 1.15:" "$cold_ratio_large" "$cold_ratio_large" 1.15 le
fi
target "warm, large: plain / floor <= 1.2:" "$plain_ratio_large" "$plain_ratio_large" 1.2 le
target "warm, large: terminal / floor <= 1.25:" "$tty_ratio_large" "$tty_ratio_large" 1.25 le
target "warm, small: plain / floor <= 1.4:" "$plain_ratio_small" "$plain_ratio_small" 1.4 le
target "peak memory < 8 MiB:" "$(mib "$rss_worst")" "$rss_worst" 8388608
target "memory large vs small < 10%:" "${rss_spread}%" "$rss_spread" 10
target "terminal bytes per area < 4096:" "$per_area_large and $per_area_small" "$worst_bytes" 4096
if [ "$large_size" -lt "$wanted_size" ]; then
  echo "  (measured on a smaller host than $(numfmt --to=iec "$wanted_size"): the free disk set the size)"
fi

# ---------------------------------------------------------------------------------------
# Extension outputs: the same plain run on the large host with --json, --csv and --html
# against it without them, in alternating pairs (which one goes first alternates too).
# BENCH_OUTPUT_PAIRS pairs (default 101: one pair's ratio moves by some 4% from the
# next here, and 31 pairs left the median 1% either way); the figure is the median of
# the pairs' ratios, which a drifting machine moves far less than a ratio of two medians.
output_pairs="${BENCH_OUTPUT_PAIRS:-101}"
[[ "$output_pairs" =~ ^[1-9][0-9]*$ ]] || die "BENCH_OUTPUT_PAIRS must be a positive number"
mkdir -p "$work/outputs"
output_args=(--json "$work/outputs/run.json" --csv "$work/outputs/run.csv"
  --html "$work/outputs/run.html")
run_outputs() {
  cd "$work/large/BBS"
  PEXOR_DRIVE_C="${drive_of[large]}" timed "$work/plain.out" \
    "$gnu_time" -f %M -o "$work/rss" "$pexor" "${pexor_args[@]}" "${output_args[@]}"
  cd "$work"
}
run_outputs
for f in run.json run.csv run.html; do
  [ -s "$work/outputs/$f" ] || die "the run with the extension outputs wrote no $f"
done
echo
echo "Timing $output_pairs pairs on the large host: plain run, and with the three outputs ..."
plain_us=""
outputs_us=""
pair_ratios=""
for ((pair = 0; pair < output_pairs; pair++)); do
  if ((pair % 2 == 0)); then
    run_plain large
    without=$elapsed
    run_outputs
    with=$elapsed
  else
    run_outputs
    with=$elapsed
    run_plain large
    without=$elapsed
  fi
  plain_us+="$without "
  outputs_us+="$with "
  pair_ratios+="$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.5f", a / b }') "
done
plain_median="$(tr ' ' '\n' <<<"$plain_us" | grep . | median)"
outputs_median="$(tr ' ' '\n' <<<"$outputs_us" | grep . | median)"
ratio_median="$(tr ' ' '\n' <<<"$pair_ratios" | grep . | median)"
output_bytes="$(cat "$work/outputs/run.json" "$work/outputs/run.csv" "$work/outputs/run.html" | wc -c)"
echo "  plain $(ms "$plain_median") ms, with the outputs $(ms "$outputs_median") ms (medians);" \
  "the three files hold $(mib "$output_bytes")"
echo "  median ratio of the pairs: $(awk -v r="$ratio_median" 'BEGIN { printf "%.4f", r }')" \
  "(ratio of the medians $(ratio "$outputs_median" "$plain_median"))"
target "with the outputs / plain <= 1.03:" \
  "$(awk -v r="$ratio_median" 'BEGIN { printf "%.4f", r }')" "$ratio_median" 1.03 le
# ---------------------------------------------------------------------------------------

if [ "$missed" -ne 0 ] && [ "${BENCH_STRICT:-0}" = 1 ]; then exit 3; fi
exit 0
