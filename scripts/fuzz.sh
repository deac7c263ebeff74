#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target (default: every one it builds) for the given seconds
# (default 60) from its committed seed corpus, tests/fuzz/corpus/<target>/. A finding (a failed comparison, a sanitizer report, a crash,
# a hang) fails the script; the input that shows it is kept in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
if [ ${#targets[@]} -eq 0 ]; then
  for binary in build/fuzz/bin/fuzz_*; do targets+=("$(basename "$binary")"); done
fi

findings=build/fuzz/findings
mkdir -p "$findings"
# New inputs a run finds go to a scratch folder, so the committed corpus stays as it is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each target runs on one core: as many run at once as there are cores, each for the full time.
fuzz_one() {
  local target=$1
  mkdir -p "$scratch/$target"
  local status=0
  build/fuzz/bin/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$scratch/$target" "tests/fuzz/corpus/$target" 2>"$scratch/$target.log" || status=$?
  echo "$status" >"$scratch/$target.status"
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  echo "== $target: $seconds s"
  if [ "$(cat "$scratch/$target.status" 2>/dev/null)" != 0 ]; then
    tail -n 60 "$scratch/$target.log"
    failed+=("$target")
  else
    grep -E '^(stat::number_of_executed_units|Done)' "$scratch/$target.log" || tail -n 3 "$scratch/$target.log"
  fi
done
passed=$((${#targets[@]} - ${#failed[@]}))
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in ${failed[*]}; the inputs are in $findings" >&2
fi
echo "fuzz: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
