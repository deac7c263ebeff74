#!/usr/bin/env bash
# Times ferrowend-search against ripgrep and GNU grep on generated corpora (many small pages, a few large
# ones, and UTF-8 pages of mixed sizes): a rare term, a common word and a dense tag fragment, each matching
# case and ignoring it; on the UTF-8 pages also a Cyrillic word and a CJK word.
# Each tool runs once on one thread and, where it has threads, once at its default number of threads.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

size=${FERROWEND_BENCH_SIZE:-}
files=${FERROWEND_BENCH_FILES:-}
seed=${FERROWEND_BENCH_SEED:-1}
runs=${FERROWEND_BENCH_RUNS:-3}
preset=all

usage() {
  cat <<USAGE
Usage: bench/compare.sh [--pages | --large | --utf8] [--size SIZE --files N] [--seed N] [--runs N] [--rebuild]
  (default)     the three presets, one after the other in one table
  --pages       20,000 pages of about 10 KB (200000K in 20000 files): the cost per file
  --large       1 GiB in 200 files: the cost per byte and per row
  --utf8        UTF-8 pages in several scripts, 300 MiB in 12,000 files of a few KB to several MB
  --size SIZE   a corpus of this size instead, suffix K/M/G (env FERROWEND_BENCH_SIZE); UTF-8 with --utf8
  --files N     its number of files (default 200; env FERROWEND_BENCH_FILES)
  --seed N      corpus seed (default 1; env FERROWEND_BENCH_SEED)
  --runs N      timed runs per command after one warm-up (default 3; env FERROWEND_BENCH_RUNS)
  --rebuild     build the release preset even when the programs exist
Corpora are kept under bench/corpus-data/ and reused by later runs with the same options.
USAGE
}

bench_flag() {
  case $1 in
    --pages) preset=pages ;;
    --large) preset=large ;;
    --utf8) preset=utf8 ;;
    *) return 1 ;;
  esac
}
bench_options size files seed runs -- "$@"

# Each corpus as SIZE:FILES:KIND, KIND empty for the Windows-1252 pages.
if [[ -n $size || -n $files ]]; then
  kind=
  [[ $preset == utf8 ]] && kind=utf8
  corpora=("${size:-1G}:${files:-200}:$kind")
else
  case $preset in
    pages) corpora=(200000K:20000:) ;;
    large) corpora=(1G:200:) ;;
    utf8) corpora=(300M:12000:utf8) ;;
    all) corpora=(200000K:20000: 1G:200: 300M:12000:utf8) ;;
  esac
fi

bench_require hyperfine rg grep jq

bench_build "$rebuild"
results=$bench_data/results-$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
fw=$bench_bin/ferrowend-search
load_before=$(bench_load)

# Rows, not lines: a snippet keeps the line breaks of the text (it may even start with one), so a
# ferrowend row is counted by the path it starts with.
ferrowend_rows() {
  { "$fw" "$@" --files-from "$list" || true; } |
    prefix="$corpus/" LC_ALL=C awk 'index($0, ENVIRON["prefix"]) == 1 { n++ } END { print n + 0 }'
}
line_count() {
  local lines
  lines=$("$@" | wc -l) || true
  echo "$lines"
}

table=$results/table.tsv
: > "$table"
corpus_notes=()
for corpus_options in "${corpora[@]}"; do
  IFS=: read -r corpus_size corpus_files kind <<< "$corpus_options"
  corpus=$(bench_corpus "$corpus_size" "$corpus_files" "$seed" "$kind")
  if [[ $kind == utf8 ]]; then
    terms=(zephyrquartz lorem '<span' данные 検索)
  else
    terms=(zephyrquartz lorem '<td')
  fi
  list=$(bench_list "$corpus")
  name=$(basename "$corpus")
  corpus_notes+=("$name: $(du -sh "$corpus" | cut -f1) in $(wc -l < "$list") files")
  echo "warming the page cache" >&2
  bench_warm "$corpus"

  for t in "${!terms[@]}"; do
    term=${terms[t]}
    for mode in exact nocase; do
      flag=
      [[ $mode == nocase ]] && flag=-i
      # grep folds only ASCII in the C locale, so a term with other letters is searched in a UTF-8 one.
      # An ASCII term stays in the C locale: in a UTF-8 one grep -i also takes s for the long s and k for
      # the Kelvin sign, leaves its fast search and took 12 times as long on '<span'.
      grep_locale=C
      if printf '%s' "$term" | LC_ALL=C grep -q '[^ -~]'; then grep_locale=C.UTF-8; fi
      # The index keeps apart terms whose letters are all outside ASCII.
      slug=$name-$t-$(printf '%s' "$term" | LC_ALL=C tr -c 'a-zA-Z0-9' '_')-$mode
      qterm=$(bench_quote "$term")
      fw_cmd="$(bench_quote "$fw") -j1 $flag -t $qterm --files-from $(bench_quote "$list") > /dev/zero"
      rg_cmd="rg -j1 -F -o $flag $qterm $(bench_quote "$corpus") > /dev/zero"
      grep_cmd="LC_ALL=$grep_locale grep -r -F -o $flag $qterm $(bench_quote "$corpus") > /dev/zero"
      fw_all_cmd="$(bench_quote "$fw") $flag -t $qterm --files-from $(bench_quote "$list") > /dev/zero"
      rg_all_cmd="rg -F -o $flag $qterm $(bench_quote "$corpus") > /dev/zero"

      echo "== $name: $term ($mode)" >&2
      hyperfine --warmup 1 --runs "$runs" --export-json "$results/$slug.json" \
        -n ferrowend "$fw_cmd" -n rg "$rg_cmd" -n grep "$grep_cmd" \
        -n ferrowend-threads "$fw_all_cmd" -n rg-threads "$rg_all_cmd" >&2

      fw_rows=$(ferrowend_rows $flag -t "$term")
      rg_rows=$(line_count rg -j1 -F -o $flag "$term" "$corpus")
      grep_rows=$(line_count env LC_ALL=$grep_locale grep -r -F -o $flag "$term" "$corpus")
      times=$(jq -r '[.results[] | "\(.mean) \(.stddev)"] | join(" ")' "$results/$slug.json")
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$term" "$mode" "$times" "$fw_rows" "$rg_rows" \
        "$grep_rows" >> "$table"
    done
  done
done
load_after=$(bench_load)

echo
echo "corpora (under $bench_data), $runs runs after 1 warm-up:"
printf '  %s\n' "${corpus_notes[@]}"
echo "commands (TERM quoted, -i in the nocase rows):"
echo "  ferrowend:  build/release/bin/ferrowend-search -j1 [-i] -t TERM --files-from LIST > /dev/zero"
echo "  rg:         rg -j1 -F -o [-i] TERM CORPUS > /dev/zero"
echo "  grep:       LC_ALL=C grep -r -F -o [-i] TERM CORPUS > /dev/zero (LC_ALL=C.UTF-8 for a term beyond ASCII)"
echo "  ferrowend*: build/release/bin/ferrowend-search [-i] -t TERM --files-from LIST > /dev/zero"
echo "  rg*:        rg -F -o [-i] TERM CORPUS > /dev/zero"
echo "load average: $load_before before, $load_after after; $(nproc) cores"
echo
awk -F'\t' '
  BEGIN {
    printf "%-24s %-13s %-6s %16s %16s %16s %8s %16s %16s %8s %10s %10s %10s\n", "corpus", "term", "case",
           "ferrowend s", "rg s", "grep s", "fw/best", "ferrowend* s", "rg* s", "fw*/rg*", "rows fw", "rows rg",
           "rows grep"
  }
  {
    split($4, t, " ")
    best = t[3] < t[5] ? t[3] : t[5]
    printf "%-24s %-13s %-6s %8.3f ±%6.3f %8.3f ±%6.3f %8.3f ±%6.3f %8.2f %8.3f ±%6.3f %8.3f ±%6.3f %8.2f %10d %10d %10d\n",
           $1, $2, $3, t[1], t[2], t[3], t[4], t[5], t[6], t[1] / best, t[7], t[8], t[9], t[10], t[7] / t[9], $5, $6, $7
  }' "$table"
echo
echo "fw/best = ferrowend -j1 mean / min(rg -j1 mean, grep mean); fw*/rg* = both at their default threads"
echo "hyperfine JSON in $results"
