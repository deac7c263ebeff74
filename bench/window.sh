#!/usr/bin/env bash
# The window's search run beside ferrowend-search on one thread, on the same list and term, in one run:
# the window's time over the command line's, the longest time the window went unserved, the memory a
# row costs, and how long a stop press waits, on many small pages and on a few large ones.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

runs=${FERROWEND_BENCH_RUNS:-3}
seed=${FERROWEND_BENCH_SEED:-1}

usage() {
  cat <<USAGE
Usage: bench/window.sh [--utf8] [--runs N] [--seed N] [--rebuild]
  --utf8        only the UTF-8 pages
  --runs N      runs of each command (default 3; env FERROWEND_BENCH_RUNS); the median is kept
  --seed N      corpus seed (default 1; env FERROWEND_BENCH_SEED)
  --rebuild     build the release preset even when the programs exist
Corpora: 20,000 pages of about 10 KB, 1 GiB in 200 pages, and 300 MiB of UTF-8 pages in 12,000 files (as
compare.sh makes them). The window runs offscreen; with QT_QPA_PLATFORM=xcb and a DISPLAY (an Xvfb) it runs
as a real window.
USAGE
}

corpora=(200000K:20000: 1G:200: 300M:12000:utf8)
bench_flag() {
  [[ $1 == --utf8 ]] || return 1
  corpora=(300M:12000:utf8)
}
bench_options runs seed -- "$@"
platform=${QT_QPA_PLATFORM:-offscreen}

bench_build "$rebuild" ferrowend-search ferrowend-corpus ferrowend-window-bench
fw=$bench_bin/ferrowend-search
window=$bench_bin/ferrowend-window-bench

median() { LC_ALL=C sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One figure of the window benchmark's report, by its label.
figure() { awk -v label="$1" 'index($0, label) == 1 { print $(NF - 1) }'; }

# The command line's time, whole process, in ms.
cli_ms() {
  local start end
  start=$(date +%s%N)
  "$fw" -j1 "$@" > /dev/zero || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

printf '%-26s %-10s %10s %10s %8s %10s %12s %10s\n' corpus term "window ms" "cli ms" ratio "gap ms" rows "B/row"
stops=()
for corpus_options in "${corpora[@]}"; do
  IFS=: read -r corpus_size corpus_files kind <<< "$corpus_options"
  corpus=$(bench_corpus "$corpus_size" "$corpus_files" "$seed" "$kind")
  list=$(bench_list "$corpus")
  bench_warm "$corpus"
  name=$(basename "$corpus")
  terms=(zephyrquartz lorem '<td')
  [[ $kind == utf8 ]] && terms=(zephyrquartz lorem '<span' данные 検索)
  for term in "${terms[@]}"; do
    walls=() clis=() gaps=() perrow=()
    rows=0
    for ((r = 0; r < runs; r++)); do
      report=$(QT_QPA_PLATFORM=$platform "$window" "$list" "$term")
      walls+=("$(figure wall <<< "$report")")
      gaps+=("$(figure 'longest gap' <<< "$report")")
      perrow+=("$(figure 'resident added per row' <<< "$report")")
      rows=$(sed -n '1s/.*, \([0-9]*\) rows,.*/\1/p' <<< "$report")
      clis+=("$(cli_ms -t "$term" --files-from "$list")")
    done
    w=$(printf '%s\n' "${walls[@]}" | median)
    c=$(printf '%s\n' "${clis[@]}" | median)
    g=$(printf '%s\n' "${gaps[@]}" | median)
    b=$(printf '%s\n' "${perrow[@]}" | median)
    printf '%-26s %-10s %10.0f %10.0f %8.2f %10.1f %12d %10s\n' "$name" "$term" "$w" "$c" \
      "$(awk -v w="$w" -v c="$c" 'BEGIN { print w / c }')" "$g" "$rows" "${b:--}"
  done
  # A press during the dense search, early and late: from the moment it was due to the run's end.
  [[ $kind == utf8 ]] && continue
  for at in 100 300 600; do
    report=$(QT_QPA_PLATFORM=$platform "$window" "$list" '<td' --stop-after-ms "$at")
    waited=$(figure 'stop press due' <<< "$report")
    if [ -n "$waited" ]; then
      stops+=("$name, press due at $at ms: $waited ms")
    else
      stops+=("$name, press due at $at ms: the run had ended")
    fi
  done
done
echo
echo "stop press to the run's end (\"<td\"):"
((${#stops[@]})) && printf '  %s\n' "${stops[@]}"
echo
echo "window: QT_QPA_PLATFORM=$platform build/release/bin/ferrowend-window-bench LIST TERM (the run only)"
echo "cli:    build/release/bin/ferrowend-search -j1 -t TERM --files-from LIST > /dev/zero (whole process)"
echo "medians of $runs runs; load average $(bench_load); $(nproc) cores"
