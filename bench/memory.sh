#!/usr/bin/env bash
# Peak memory and time of ferrowend-search on one large page, once as the corpus writes it (Windows-1252),
# once as the same page in UTF-8 and once in UTF-8 that says so (<meta charset="utf-8">), side by
# side: a single term is searched as the file is read, so no encoding should grow with the file (bound 64
# MiB), and UTF-8 should cost little more time.
# A rare term measures the reading; a dense one ("<td", 20,000 rows per MiB) the writing of its rows as
# well: into a device (/dev/zero), where a file's rows wait for its end, in memory and then in the
# temporary folder, and into a regular file, where they go straight out.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

size=${FERROWEND_BENCH_SIZE:-1G}
seed=${FERROWEND_BENCH_SEED:-1}
term=${FERROWEND_BENCH_TERM:-zephyrquartz}
dense=${FERROWEND_BENCH_DENSE_TERM:-<td}
runs=${FERROWEND_BENCH_RUNS:-5}
time_tool=${FERROWEND_BENCH_TIME:-/usr/bin/time}

usage() {
  cat <<USAGE
Usage: bench/memory.sh [--size SIZE] [--seed N] [--term TERM] [--dense TERM] [--runs N] [--rebuild]
  --size SIZE   size of the single file, suffix K/M/G (default 1G; env FERROWEND_BENCH_SIZE)
  --seed N      corpus seed (default 1; env FERROWEND_BENCH_SEED)
  --term TERM   rare term (default "zephyrquartz", the rarest; env FERROWEND_BENCH_TERM)
  --dense TERM  dense term, written to a device and to a file (default "<td"; env
                FERROWEND_BENCH_DENSE_TERM; "" leaves it out)
  --runs N      timed runs of each page with hyperfine (default 5; env FERROWEND_BENCH_RUNS)
  --rebuild     build the release preset even when the programs exist
The program measured is FERROWEND_BENCH_PROGRAM (default build/release/bin/ferrowend-search), so that
an older build can be measured beside the current one.
GNU time is taken from FERROWEND_BENCH_TIME (default /usr/bin/time); without it, VmHWM is sampled.
Without hyperfine, each page is timed by one run.
USAGE
}

bench_options size seed term dense runs -- "$@"

bench_build "$rebuild"
corpus=$(bench_corpus "$size" 1 "$seed")
cp1252_file=$(find "$corpus" -type f | head -n 1)
# Writes standard input to FILE in large writes, as the corpus maker writes its pages: a page written in
# small pieces (iconv's, a pipe's) lands in the page cache in small pieces, and reading it back cost up to
# twice as much kernel time, which the encodings' times would show.
write_page() {
  dd of="$1" bs=8M iflag=fullblock status=none
}

# The same page in UTF-8, kept beside the corpus; the report file marks it complete.
utf8_dir=$corpus-utf8
utf8_file=$utf8_dir/$(basename "$cp1252_file")
if [[ ! -s $utf8_dir.txt ]]; then
  echo "making $utf8_dir" >&2
  rm -rf -- "$utf8_dir"
  mkdir -p "$utf8_dir"
  iconv -f WINDOWS-1252 -t UTF-8 "$cp1252_file" | write_page "$utf8_file"
  echo "$cp1252_file converted to UTF-8 by iconv" > "$utf8_dir.txt"
fi
# The UTF-8 page again, its <meta charset> (in its first 1,024 bytes) saying UTF-8, as a page in UTF-8 does.
declared_dir=$corpus-utf8-declared
declared_file=$declared_dir/$(basename "$cp1252_file")
if [[ ! -s $declared_dir.txt ]]; then
  echo "making $declared_dir" >&2
  rm -rf -- "$declared_dir"
  mkdir -p "$declared_dir"
  {
    head -c 1024 "$utf8_file" | LC_ALL=C sed 's/<meta charset="windows-1252">/<meta charset="utf-8">/'
    tail -c +1025 "$utf8_file"
  } | write_page "$declared_file"
  if ! head -c 1024 "$declared_file" | grep -q '<meta charset="utf-8">'; then
    echo "memory.sh: $utf8_file has no <meta charset=\"windows-1252\"> in its first 1,024 bytes" >&2
    exit 2
  fi
  echo "$utf8_file declaring UTF-8 in its <meta charset>" > "$declared_dir.txt"
fi
fw=${FERROWEND_BENCH_PROGRAM:-$bench_bin/ferrowend-search}
bench_warm "$corpus"
bench_warm "$utf8_dir"
bench_warm "$declared_dir"

# Without GNU time, VmHWM (the kernel's own peak) is sampled until the process ends; the last sample
# can miss what the last few milliseconds added, so this fallback may read low. Takes OUTPUT, then the
# command.
peak_by_polling() {
  local out=$1
  shift
  "$@" > "$out" &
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
# The rows written into a regular file land beside the corpus, where there is room for them.
rows_file=$bench_data/memory-rows.txt
trap 'rm -f "$report" "$json" "$rows_file"' EXIT

# One row of the table: name, term, page, output.
cases=(
  "windows-1252|$term|$cp1252_file|/dev/zero"
  "utf-8|$term|$utf8_file|/dev/zero"
  "utf-8 declared|$term|$declared_file|/dev/zero"
)
if [[ -n $dense ]]; then
  cases+=(
    "windows-1252|$dense|$cp1252_file|/dev/zero"
    "utf-8|$dense|$utf8_file|/dev/zero"
    "utf-8 declared|$dense|$declared_file|/dev/zero"
    "windows-1252|$dense|$cp1252_file|$rows_file"
    "utf-8|$dense|$utf8_file|$rows_file"
    "utf-8 declared|$dense|$declared_file|$rows_file"
  )
fi

# Prints the peak resident bytes of one search of TERM in FILE written to OUT.
peak_bytes() {
  local peak_kib
  if [[ -x $time_tool ]]; then
    "$time_tool" -v -o "$report" "$fw" -t "$1" "$2" > "$3" || true
    peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
  else
    peak_kib=$(peak_by_polling "$3" "$fw" -t "$1" "$2")
  fi
  echo $((peak_kib * 1024))
}

# Prints the seconds one search of TERM in FILE written to OUT takes, by one timed run.
one_run_seconds() {
  local start
  start=$(date +%s.%N)
  "$fw" -t "$1" "$2" > "$3" || true
  awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }'
}

command_of() {
  echo "$fw -t $(bench_quote "$1") $(bench_quote "$2") > $(bench_quote "$3")"
}

peaks=()
for c in "${cases[@]}"; do
  IFS='|' read -r _ t f o <<< "$c"
  peaks+=("$(peak_bytes "$t" "$f" "$o")")
done
times=()
if command -v hyperfine > /dev/null && command -v jq > /dev/null; then
  commands=()
  for c in "${cases[@]}"; do
    IFS='|' read -r _ t f o <<< "$c"
    commands+=("$(command_of "$t" "$f" "$o")")
  done
  hyperfine --warmup 1 --runs "$runs" --export-json "$json" "${commands[@]}" >&2
  for i in "${!cases[@]}"; do times+=("$(jq -r ".results[$i].mean" "$json")"); done
  timing="hyperfine, mean of $runs runs after a warm-up"
else
  for c in "${cases[@]}"; do
    IFS='|' read -r _ t f o <<< "$c"
    times+=("$(one_run_seconds "$t" "$f" "$o")")
  done
  timing="one run each"
fi
[[ -x $time_tool ]] && method="$time_tool -v" || method="VmHWM sampled from /proc"

echo "command:   $fw -t TERM PAGE > OUTPUT"
echo "peak:      $method; time: $timing"
echo "pages:     windows-1252 $cp1252_file ($(stat -c %s "$cp1252_file") bytes)"
echo "           utf-8        $utf8_file ($(stat -c %s "$utf8_file") bytes)"
echo "           declared     $declared_file ($(stat -c %s "$declared_file") bytes)"
for i in "${!cases[@]}"; do
  IFS='|' read -r page t _ o <<< "${cases[$i]}"
  [[ $o == "$rows_file" ]] && o="a regular file"
  echo "$page|$t|$o|${times[$i]}|${peaks[$i]}"
done | awk -F'|' -v l=$((64 * 1024 * 1024)) '
  BEGIN {
    m = 1048576
    printf "%-15s %-14s %-16s %10s %10s %8s\n", "page", "term", "output", "seconds", "peak MiB", "< 64 MiB"
  }
  {
    printf "%-15s %-14s %-16s %10.3f %10.1f %8s\n", $1, $2, $3, $4, $5 / m, ($5 < l ? "yes" : "no")
    if (NR <= 3) t[NR] = $4
    if (NR >= 4 && NR <= 6) d[NR - 3] = $4
  }
  END {
    printf "time utf-8 / windows-1252, rare term: %.2f (bound 1.5): %s\n", t[2] / t[1], (t[2] / t[1] <= 1.5 ? "yes" : "no")
    printf "time declared utf-8 / windows-1252, rare term: %.2f (bound 1.15): %s\n", t[3] / t[1], (t[3] / t[1] <= 1.15 ? "yes" : "no")
    if (d[1] > 0) printf "time declared utf-8 / windows-1252, dense term: %.2f (bound 1.15): %s\n", d[3] / d[1], (d[3] / d[1] <= 1.15 ? "yes" : "no")
  }'
