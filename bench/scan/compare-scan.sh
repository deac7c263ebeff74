#!/usr/bin/env bash
# Times "Add All HTML File(s) In Folder" on a tree of 100,000 files in 10,000 folders against
# find TREE -name '*.html', in one hyperfine run, and prints the ratio and the longest time the window
# went unserved during the scan. The scan runs twice: serving the event loop at every yield, and at
# most every 10 ms (ServeAtMostEvery).
set -euo pipefail

scan_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench_dir=$(cd "$scan_dir/.." && pwd)
source "$bench_dir/prepare.sh"

folders=${FERROWEND_SCAN_FOLDERS:-10000}
files=${FERROWEND_SCAN_FILES:-100000}
runs=${FERROWEND_BENCH_RUNS:-10}

usage() {
  cat <<USAGE
Usage: bench/scan/compare-scan.sh [--folders N] [--files N] [--runs N] [--rebuild]
  --folders N   folders in the tree, the top one included (default 10000; env FERROWEND_SCAN_FOLDERS)
  --files N     files in the tree (default 100000; env FERROWEND_SCAN_FILES)
  --runs N      timed runs per command after two warm-ups (default 10; env FERROWEND_BENCH_RUNS)
  --rebuild     build ferrowend-scan-bench even when it exists
The tree is kept under bench/corpus-data/ and reused by later runs with the same options.
USAGE
}

bench_options folders files runs -- "$@"
bench_require hyperfine find jq

bench_build "$rebuild" ferrowend-scan-bench
program=$bench_bin/ferrowend-scan-bench

tree=$bench_data/scan-tree-${files}f-${folders}d
bench_reuse_or_make "$tree" "$program" make-tree "$tree" "$folders" "$files" 2>&1

results=$bench_data/scan-results-$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
load_before=$(bench_load)
hyperfine --warmup 2 --runs "$runs" --export-json "$results/hyperfine.json" \
  -n scan "$(bench_quote "$program") scan $(bench_quote "$tree") > /dev/zero" \
  -n scan-every-10ms "$(bench_quote "$program") scan $(bench_quote "$tree") --serve-every 10 > /dev/zero" \
  -n find "find $(bench_quote "$tree") -name '*.html' > /dev/zero" >&2
load_after=$(bench_load)

mean() { jq -r --arg name "$1" '.results[] | select(.command == $name) | .mean' "$results/hyperfine.json"; }
sd() { jq -r --arg name "$1" '.results[] | select(.command == $name) | .stddev' "$results/hyperfine.json"; }
scan_mean=$(mean scan)
throttled_mean=$(mean scan-every-10ms)
find_mean=$(mean find)
printf '%-16s %8.1f ms ± %.1f\n' scan "$(jq -n "$scan_mean * 1000")" "$(jq -n "$(sd scan) * 1000")"
printf '%-16s %8.1f ms ± %.1f\n' scan-every-10ms "$(jq -n "$throttled_mean * 1000")" \
  "$(jq -n "$(sd scan-every-10ms) * 1000")"
printf '%-16s %8.1f ms ± %.1f\n' find "$(jq -n "$find_mean * 1000")" "$(jq -n "$(sd find) * 1000")"
printf 'scan/find: %.2f with events served at every yield, %.2f at most every 10 ms (target at most 2.00)\n' \
  "$(jq -n "$scan_mean / $find_mean")" "$(jq -n "$throttled_mean / $find_mean")"
echo "one more scan of each kind, for the longest time the window went unserved (target at most 50 ms):"
"$program" scan "$tree"
"$program" scan "$tree" --serve-every 10
echo "load average before: $load_before, after: $load_after; hyperfine JSON in $results"
