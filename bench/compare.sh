#!/usr/bin/env bash
# Times ferrowend-search against ripgrep and GNU grep on generated corpora (many small pages, a few large
# ones, UTF-8 pages of mixed sizes, and a documentation site of UTF-8 pages in folders): a rare term, a
# common word and a dense tag fragment, each matching case and ignoring it; on the UTF-8 pages also a
# Cyrillic word and a CJK word, on the site an em dash as well.
# Each tool runs once on one thread and, where it has threads, once at its default number of threads.
# Beside those, two ferrowend-search -j1 search the two halves of the file list side by side: what the
# threaded run would take if handing the files between its threads cost nothing.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"

size=${FERROWEND_BENCH_SIZE:-}
files=${FERROWEND_BENCH_FILES:-}
seed=${FERROWEND_BENCH_SEED:-1}
runs=${FERROWEND_BENCH_RUNS:-3}
scale=${FERROWEND_BENCH_SCALE:-1}
preset=all

usage() {
  cat <<USAGE
Usage: bench/compare.sh [--pages | --large | --utf8 | --site] [--size SIZE --files N] [--scale F] [--seed N]
                        [--runs N] [--rebuild]
  (default)     the four presets, one after the other in one table
  --pages       20,000 pages of about 10 KB (200000K in 20000 files): the cost per file
  --large       1 GiB in 200 files: the cost per byte and per row
  --utf8        UTF-8 pages in several scripts, 300 MiB in 12,000 files of a few KB to several MB
  --site        a documentation site: 50,000 UTF-8 pages in about 1,200 folders, median 4 KiB, up to 8 MiB
  --size SIZE   a corpus of this size instead, suffix K/M/G (env FERROWEND_BENCH_SIZE); UTF-8 with --utf8
  --files N     its number of files (default 200; env FERROWEND_BENCH_FILES); with --site its pages, and
                no --size
  --scale F     every corpus's size and number of files times F, e.g. 0.02 for a quick run (default 1;
                env FERROWEND_BENCH_SCALE)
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
    --site) preset=site ;;
    *) return 1 ;;
  esac
}
bench_options size files seed runs scale -- "$@"

# Each corpus as SIZE:FILES:KIND, KIND empty for the Windows-1252 pages; the site has no SIZE.
if [[ $preset == site && -n $size ]]; then
  echo "compare.sh: the site draws its pages' sizes; give it --files only" >&2
  exit 2
elif [[ -n $size || -n $files ]]; then
  case $preset in
    utf8) corpora=("${size:-1G}:${files:-200}:utf8") ;;
    site) corpora=(":$files:site") ;;
    *) corpora=("${size:-1G}:${files:-200}:") ;;
  esac
else
  case $preset in
    pages) corpora=(200000K:20000:) ;;
    large) corpora=(1G:200:) ;;
    utf8) corpora=(300M:12000:utf8) ;;
    site) corpora=(:50000:site) ;;
    all) corpora=(200000K:20000: 1G:200: 300M:12000:utf8 :50000:site) ;;
  esac
fi

# SIZE:FILES:KIND with the size and the number of files times the scale, at least 1K and 1 file; at scale
# 1 as given, so the corpora keep their folders' names.
scaled_corpus() {
  local size files kind
  IFS=: read -r size files kind <<< "$1"
  if [[ $scale == 1 ]]; then
    printf '%s\n' "$1"
    return
  fi
  awk -v size="$size" -v files="$files" -v kind="$kind" -v scale="$scale" 'BEGIN {
    if (size != "") {
      unit = toupper(substr(size, length(size)))
      k = unit == "G" ? 1048576 : unit == "M" ? 1024 : unit == "K" ? 1 : 1 / 1024
      n = (unit ~ /[0-9]/) ? size : substr(size, 1, length(size) - 1)
      size = int(n * k * scale); if (size < 1) size = 1
      size = size "K"
    }
    files = int(files * scale); if (files < 1) files = 1
    print size ":" files ":" kind
  }'
}
if ! awk -v s="$scale" 'BEGIN { exit !(s + 0 > 0) }'; then
  echo "compare.sh: --scale takes a number above 0" >&2
  exit 2
fi
awk -v s="$scale" 'BEGIN { exit !(s + 0 == 1) }' && scale=1
for c in "${!corpora[@]}"; do corpora[c]=$(scaled_corpus "${corpora[c]}"); done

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
  case $kind in
    utf8) terms=(zephyrquartz lorem '<span' данные 検索) ;;
    site) terms=(zephyrquartz lorem '<span' — данные 検索) ;;
    *) terms=(zephyrquartz lorem '<td') ;;
  esac
  list=$(bench_list "$corpus")
  # The two halves of the list, in its order, for the two -j1 processes side by side.
  half=$((($(wc -l < "$list") + 1) / 2))
  first_half=$corpus.half1.list
  second_half=$corpus.half2.list
  head -n "$half" "$list" > "$first_half"
  tail -n +"$((half + 1))" "$list" > "$second_half"
  name=$(basename "$corpus")
  folders=$(find "$corpus" -type d | wc -l)
  corpus_notes+=("$name: $(du -sh "$corpus" | cut -f1) in $(wc -l < "$list") files, $folders folders")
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
      # Started together; the command ends when both have.
      halves_cmd="$(bench_quote "$fw") -j1 $flag -t $qterm --files-from $(bench_quote "$first_half") > /dev/zero &"
      halves_cmd+=" $(bench_quote "$fw") -j1 $flag -t $qterm --files-from $(bench_quote "$second_half") > /dev/zero;"
      halves_cmd+=" wait"

      echo "== $name: $term ($mode)" >&2
      hyperfine --warmup 1 --runs "$runs" --export-json "$results/$slug.json" \
        -n ferrowend "$fw_cmd" -n rg "$rg_cmd" -n grep "$grep_cmd" \
        -n ferrowend-threads "$fw_all_cmd" -n rg-threads "$rg_all_cmd" -n ferrowend-halves "$halves_cmd" >&2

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
echo "  halves:     ferrowend -j1 on the first half of LIST & ferrowend -j1 on the second half; wait"
echo "load average: $load_before before, $load_after after; $(nproc) cores"
echo
awk -F'\t' '
  BEGIN {
    printf "%-24s %-13s %-6s %16s %16s %16s %8s %16s %16s %8s %16s %10s %10s %10s %10s\n", "corpus", "term",
           "case", "ferrowend s", "rg s", "grep s", "fw/best", "ferrowend* s", "rg* s", "fw*/rg*", "halves s",
           "halves/rg*", "rows fw", "rows rg", "rows grep"
  }
  {
    split($4, t, " ")
    best = t[3] < t[5] ? t[3] : t[5]
    printf "%-24s %-13s %-6s %8.3f ±%6.3f %8.3f ±%6.3f %8.3f ±%6.3f %8.2f %8.3f ±%6.3f %8.3f ±%6.3f %8.2f %8.3f ±%6.3f %10.2f %10d %10d %10d\n",
           $1, $2, $3, t[1], t[2], t[3], t[4], t[5], t[6], t[1] / best, t[7], t[8], t[9], t[10], t[7] / t[9],
           t[11], t[12], t[11] / t[9], $5, $6, $7
  }' "$table"
echo
echo "fw/best = ferrowend -j1 mean / min(rg -j1 mean, grep mean); fw*/rg* = both at their default threads;"
echo "halves = two ferrowend -j1 side by side on the two halves of the list, until both end; halves/rg* its"
echo "ratio to rg at its default threads"
echo "hyperfine JSON in $results"
