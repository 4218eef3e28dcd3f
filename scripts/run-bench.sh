#!/usr/bin/env bash
# Runs every benchmark the build produced (bench/*), one after another.
set -euo pipefail
BUILD="${1:-build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export MAPDESK_SYSTEM_DIR="$(cd "$BUILD" && pwd)/share/mapdesk"
found=0
for b in "$BUILD"/bin/*_bench "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b"
done
if [ "$found" -eq 0 ]; then
  echo "run-bench: no benchmarks in $BUILD/bin (is libbenchmark-dev installed?)" >&2
  exit 1
fi
