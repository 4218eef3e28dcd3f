#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for the same time and prints, per
# program, how many inputs it executed and what it found (the inputs that
# made it fail are kept under the findings folder, one folder per program).
#
#   fuzz/run-all.sh SECONDS [BUILD_DIR] [FINDINGS_DIR]
#
# BUILD_DIR defaults to build-fuzz (see fuzz/README.md), FINDINGS_DIR to
# fuzz-findings in the current folder. Each program starts from its seed
# folders and its regression folder; the corpus it grows stays in
# FINDINGS_DIR/<program>/corpus for the next run. Run it from the source
# folder. Programs run one after another; pin the whole script to the cores
# it may use (taskset -c ...).
set -u
seconds=${1:?seconds per program}
build=${2:-build-fuzz}
findings=${3:-fuzz-findings}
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

shopt -s nullglob
programs=("$build"/fuzz/fuzz_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no fuzz programs under $build/fuzz (build them first, see fuzz/README.md)" >&2
  exit 2
fi

printf '%-24s %12s %10s %9s  %s\n' program executions exec/s findings "first finding"
total_findings=0
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  reader=$(reader_of "$name")
  out="$findings/$name"
  mkdir -p "$out/corpus" "$out/crashes"
  seeds=()
  for folder in "$source_dir/fuzz/regressions/$reader" "$source_dir"/fuzz/*/seeds/"$reader"; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  log="$out/last-run.log"
  "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 -rss_limit_mb=4096 \
    -artifact_prefix="$out/crashes/" "$out/corpus" "${seeds[@]}" >"$log" 2>&1
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  found=("$out"/crashes/*)
  first=-
  if [ ${#found[@]} -gt 0 ]; then
    first=$(ls -t "${found[@]}" | head -n1)
  elif ! grep -q '^stat::number_of_executed_units' "$log"; then
    first="did not run to its end, see $log"
    found=(x)
  fi
  total_findings=$((total_findings + ${#found[@]}))
  printf '%-24s %12s %10s %9s  %s\n' "$name" "${execs:-0}" "${rate:-0}" "${#found[@]}" "$first"
done
echo "findings in all: $total_findings (inputs under $findings/*/crashes, logs in $findings/*/last-run.log)"
[ "$total_findings" -eq 0 ]
