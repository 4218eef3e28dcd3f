#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for the same budget and prints, per
# program, how many inputs it executed, for how long, and what it found (the
# inputs that made it fail are kept under the findings folder, one folder per
# program).
#
#   fuzz/run-all.sh SECONDS [BUILD_DIR] [FINDINGS_DIR]
#
# BUILD_DIR defaults to build-fuzz (see fuzz/README.md), FINDINGS_DIR to
# fuzz-findings in the current folder. Each program starts from its seed
# folders and its regression folder; the corpus it grows stays in
# FINDINGS_DIR/<program>/corpus for the next run. Run it from the source
# folder.
#
# Settings from the environment:
#   FUZZ_RUNS   also stop a program after this many executions (default: no
#               limit, the time alone ends it)
#   FUZZ_CORES  cores to run on, as taskset takes them ("2-13", "4,5,6");
#               one program runs on each core at a time. Without it the
#               programs run one after another on the cores the script has.
#   FUZZ_ONLY   a pattern: run only the programs whose names match it
set -u
seconds=${1:?seconds per program}
build=${2:-build-fuzz}
findings=${3:-fuzz-findings}
runs=${FUZZ_RUNS:--1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export MAPDESK_SOURCE_DIR=$source_dir
export LSAN_OPTIONS="suppressions=$source_dir/fuzz/taskcore/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The regression folder of a program, where its name and its reader's differ.
reader_of() {
  case "$1" in
    fuzz_soap_reply) echo soap ;;
    *) echo "${1#fuzz_}" ;;
  esac
}

# The cores of a taskset list, one a line.
expand_cores() {
  local part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}

# Runs one program; its summary line goes to <out>/summary.
run_one() {
  local program=$1 core=$2 name reader out seeds folder log pin=()
  name=$(basename "$program")
  reader=$(reader_of "$name")
  out="$findings/$name"
  mkdir -p "$out/corpus" "$out/crashes"
  seeds=()
  for folder in "$source_dir/fuzz/regressions/$reader" "$source_dir"/fuzz/*/seeds/"$reader"; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  [ -n "$core" ] && pin=(taskset -c "$core")
  log="$out/last-run.log"
  local started=$SECONDS
  "${pin[@]}" "$program" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 -timeout=25 \
    -rss_limit_mb=4096 -artifact_prefix="$out/crashes/" "$out/corpus" "${seeds[@]}" >"$log" 2>&1
  local took=$((SECONDS - started)) execs rate first found
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  shopt -s nullglob
  found=("$out"/crashes/*)
  first=-
  if [ ${#found[@]} -gt 0 ]; then
    first=$(ls -t "${found[@]}" | head -n1)
  elif ! grep -q '^stat::number_of_executed_units' "$log"; then
    first="did not run to its end, see $log"
    found=(x)
  fi
  printf '%-24s %12s %10s %7ss %9s  %s\n' "$name" "${execs:-0}" "${rate:-0}" "$took" "${#found[@]}" \
    "$first" >"$out/summary"
}

shopt -s nullglob
programs=()
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  [ -n "${FUZZ_ONLY:-}" ] && [[ $(basename "$program") != *${FUZZ_ONLY}* ]] && continue
  programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no fuzz programs under $build/fuzz (build them first, see fuzz/README.md)" >&2
  exit 2
fi
for program in "${programs[@]}"; do rm -f "$findings/$(basename "$program")/summary"; done

if [ -n "${FUZZ_CORES:-}" ]; then
  # A pool: each core takes the next program when its last one ends.
  mapfile -t cores < <(expand_cores "$FUZZ_CORES")
  declare -A busy=()
  next=0
  while [ $next -lt ${#programs[@]} ] || [ ${#busy[@]} -gt 0 ]; do
    for core in "${cores[@]}"; do
      pid=${busy[$core]:-}
      if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        unset "busy[$core]"
        pid=
      fi
      if [ -z "$pid" ] && [ $next -lt ${#programs[@]} ]; then
        run_one "${programs[$next]}" "$core" &
        busy[$core]=$!
        next=$((next + 1))
      fi
    done
    sleep 1
  done
else
  for program in "${programs[@]}"; do run_one "$program" ""; done
fi

printf '%-24s %12s %10s %8s %9s  %s\n' program executions exec/s time findings "first finding"
total_findings=0
for program in "${programs[@]}"; do
  summary="$findings/$(basename "$program")/summary"
  if [ -f "$summary" ]; then
    cat "$summary"
    count=$(awk '{print $5}' "$summary")
  else
    printf '%-24s did not run\n' "$(basename "$program")"
    count=1
  fi
  total_findings=$((total_findings + count))
done
echo "findings in all: $total_findings (inputs under $findings/*/crashes, logs in $findings/*/last-run.log)"
[ "$total_findings" -eq 0 ]
