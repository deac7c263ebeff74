#!/usr/bin/env bash
# Peak memory and time of ferrowend-search on one large page, once as the corpus writes it (Windows-1252)
# and once as the same page in UTF-8, side by side: a single term is searched as the file is read, so
# neither encoding should grow with the file (bound 64 MiB), and UTF-8 should cost little more time.
# The default term is rare, so the figures are the reading's: a dense one such as "<td" also measures
# the rows held for the file until it is read through.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

size=${FERROWEND_BENCH_SIZE:-1G}
seed=${FERROWEND_BENCH_SEED:-1}
term=${FERROWEND_BENCH_TERM:-zephyrquartz}
runs=${FERROWEND_BENCH_RUNS:-5}
time_tool=${FERROWEND_BENCH_TIME:-/usr/bin/time}
rebuild=

usage() {
  cat <<USAGE
Usage: bench/memory.sh [--size SIZE] [--seed N] [--term TERM] [--runs N] [--rebuild]
  --size SIZE   size of the single file, suffix K/M/G (default 1G; env FERROWEND_BENCH_SIZE)
  --seed N      corpus seed (default 1; env FERROWEND_BENCH_SEED)
  --term TERM   term to search (default "zephyrquartz", the rarest; env FERROWEND_BENCH_TERM)
  --runs N      timed runs of each page with hyperfine (default 5; env FERROWEND_BENCH_RUNS)
  --rebuild     build the release preset even when the programs exist
GNU time is taken from FERROWEND_BENCH_TIME (default /usr/bin/time); without it, VmHWM is sampled.
Without hyperfine, each page is timed by one run.
USAGE
}

while (($#)); do
  case $1 in
    --size) size=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --term) term=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --rebuild) rebuild=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

bench_build "$rebuild"
corpus=$(bench_corpus "$size" 1 "$seed")
cp1252_file=$(find "$corpus" -type f | head -n 1)
# The same page in UTF-8, kept beside the corpus; the report file marks it complete.
utf8_dir=$corpus-utf8
utf8_file=$utf8_dir/$(basename "$cp1252_file")
if [[ ! -s $utf8_dir.txt ]]; then
  echo "making $utf8_dir" >&2
  rm -rf -- "$utf8_dir"
  mkdir -p "$utf8_dir"
  iconv -f WINDOWS-1252 -t UTF-8 "$cp1252_file" > "$utf8_file"
  echo "$cp1252_file converted to UTF-8 by iconv" > "$utf8_dir.txt"
fi
fw=$bench_bin/ferrowend-search
bench_warm "$corpus"
bench_warm "$utf8_dir"

# Without GNU time, VmHWM (the kernel's own peak) is sampled until the process ends; the last sample
# can miss what the last few milliseconds added, so this fallback may read low.
peak_by_polling() {
  "$@" > /dev/zero &
  local pid=$! peak=0 hwm
  while kill -0 "$pid" 2> /dev/null; do
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
    [[ -n $hwm && $hwm -gt $peak ]] && peak=$hwm
    sleep 0.005
  done
  wait "$pid" || true
  echo "$peak"
}

report=$(mktemp)
json=$(mktemp)
trap 'rm -f "$report" "$json"' EXIT

# Prints the peak resident bytes of one search of FILE.
peak_bytes() {
  local peak_kib
  if [[ -x $time_tool ]]; then
    "$time_tool" -v -o "$report" "$fw" -t "$term" "$1" > /dev/zero || true
    peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
  else
    peak_kib=$(peak_by_polling "$fw" -t "$term" "$1")
  fi
  echo $((peak_kib * 1024))
}

# Prints the seconds one search of FILE takes, by one timed run.
one_run_seconds() {
  local start
  start=$(date +%s.%N)
  "$fw" -t "$term" "$1" > /dev/zero || true
  awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }'
}

peak_cp1252=$(peak_bytes "$cp1252_file")
peak_utf8=$(peak_bytes "$utf8_file")
if command -v hyperfine > /dev/null && command -v jq > /dev/null; then
  hyperfine --warmup 1 --runs "$runs" --export-json "$json" --command-name windows-1252 --command-name utf-8 \
    "$fw -t $(bench_quote "$term") $(bench_quote "$cp1252_file") > /dev/zero" \
    "$fw -t $(bench_quote "$term") $(bench_quote "$utf8_file") > /dev/zero" >&2
  time_cp1252=$(jq -r '.results[0].mean' "$json")
  time_utf8=$(jq -r '.results[1].mean' "$json")
  timing="hyperfine, mean of $runs runs after a warm-up"
else
  time_cp1252=$(one_run_seconds "$cp1252_file")
  time_utf8=$(one_run_seconds "$utf8_file")
  timing="one run each"
fi
[[ -x $time_tool ]] && method="$time_tool -v" || method="VmHWM sampled from /proc"

limit_bytes=$((64 * 1024 * 1024))
echo "command:   build/release/bin/ferrowend-search -t $(bench_quote "$term") FILE > /dev/zero"
echo "peak:      $method; time: $timing"
awk -v t1="$time_cp1252" -v t8="$time_utf8" -v p1="$peak_cp1252" -v p8="$peak_utf8" -v l="$limit_bytes" \
  -v f1="$cp1252_file" -v f8="$utf8_file" -v s1="$(stat -c %s "$cp1252_file")" -v s8="$(stat -c %s "$utf8_file")" '
  BEGIN {
    m = 1048576
    printf "%-13s %10s %10s %12s  %s\n", "page", "MiB", "seconds", "peak MiB", "file"
    printf "%-13s %10.1f %10.3f %12.1f  %s\n", "windows-1252", s1 / m, t1, p1 / m, f1
    printf "%-13s %10.1f %10.3f %12.1f  %s\n", "utf-8", s8 / m, t8, p8 / m, f8
    printf "time utf-8 / windows-1252: %.2f (bound 1.5): %s\n", t8 / t1, (t8 / t1 <= 1.5 ? "yes" : "no")
    printf "peak RSS < 64 MiB: windows-1252 %s, utf-8 %s\n", (p1 < l ? "yes" : "no"), (p8 < l ? "yes" : "no")
  }'
