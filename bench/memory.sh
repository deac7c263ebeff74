#!/usr/bin/env bash
# Peak memory of ferrowend-search on one large file against a bound of 64 MiB plus the file's size:
# the file may be mapped whole, but nothing else should grow with it.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

size=${FERROWEND_BENCH_SIZE:-1G}
seed=${FERROWEND_BENCH_SEED:-1}
term=${FERROWEND_BENCH_TERM:-<td}
time_tool=${FERROWEND_BENCH_TIME:-/usr/bin/time}
rebuild=

usage() {
  cat <<USAGE
Usage: bench/memory.sh [--size SIZE] [--seed N] [--term TERM] [--rebuild]
  --size SIZE   size of the single file, suffix K/M/G (default 1G; env FERROWEND_BENCH_SIZE)
  --seed N      corpus seed (default 1; env FERROWEND_BENCH_SEED)
  --term TERM   term to search (default "<td", the densest; env FERROWEND_BENCH_TERM)
  --rebuild     build the release preset even when the programs exist
GNU time is taken from FERROWEND_BENCH_TIME (default /usr/bin/time); without it, VmHWM is sampled.
USAGE
}

while (($#)); do
  case $1 in
    --size) size=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --term) term=$2; shift 2 ;;
    --rebuild) rebuild=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

bench_build "$rebuild"
corpus=$(bench_corpus "$size" 1 "$seed")
file=$(find "$corpus" -type f | head -n 1)
fw=$bench_bin/ferrowend-search
bench_warm "$corpus"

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

start=$(date +%s.%N)
if [[ -x $time_tool ]]; then
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  "$time_tool" -v -o "$report" "$fw" -t "$term" "$file" > /dev/zero || true
  peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
  method="$time_tool -v"
else
  peak_kib=$(peak_by_polling "$fw" -t "$term" "$file")
  method="VmHWM sampled from /proc"
fi
elapsed=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')

file_bytes=$(stat -c %s "$file")
limit_bytes=$((64 * 1024 * 1024 + file_bytes))
peak_bytes=$((peak_kib * 1024))
verdict=no
((peak_bytes < limit_bytes)) && verdict=yes

echo "command:   build/release/bin/ferrowend-search -t $(bench_quote "$term") $file > /dev/zero"
echo "measured:  $method, $elapsed s wall"
awk -v p="$peak_bytes" -v f="$file_bytes" -v l="$limit_bytes" 'BEGIN {
  m = 1048576
  printf "peak RSS:  %d bytes (%.1f MiB)\n", p, p / m
  printf "file size: %d bytes (%.1f MiB)\n", f, f / m
  printf "bound:     %d bytes (%.1f MiB = 64 MiB + file size)\n", l, l / m
  printf "headroom:  %.1f MiB\n", (l - p) / m
}'
echo "peak RSS < 64 MiB + file size: $verdict"
