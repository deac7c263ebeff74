#!/usr/bin/env bash
# ferrowend-search of this tree beside another build of it (an earlier commit's), on the three corpus
# presets, in one run: the new time over the old for each term, case and thread count.
set -euo pipefail
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_dir/prepare.sh"
runs=${FERROWEND_BENCH_RUNS:-5}
seed=${FERROWEND_BENCH_SEED:-1}
against=
usage() {
  cat <<USAGE
Usage: bench/versus.sh --against DIR [--runs N] [--seed N] [--rebuild]
  --against DIR  the folder holding the other build's ferrowend-search (e.g. an earlier commit's
                 build/release/bin in a worktree of its own)
  --runs N       runs of each command (default 5); hyperfine's mean is kept
  --seed N       corpus seed (default 1)
  --rebuild      build the release preset even when the programs exist
USAGE
}
bench_options against runs seed -- "$@"
[[ -x $against/ferrowend-search ]] || { usage >&2; exit 2; }
bench_require hyperfine jq
bench_build "$rebuild"
new=$bench_bin/ferrowend-search
old=$against/ferrowend-search
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
echo "load before: $(bench_load)"
printf '%-28s %-14s %-6s %-4s %9s %9s %7s\n' corpus term case -j old_s new_s new/old
for corpus_options in 200000K:20000: 1G:200: 300M:12000:utf8; do
  IFS=: read -r size files kind <<< "$corpus_options"
  corpus=$(bench_corpus "$size" "$files" "$seed" "$kind")
  list=$(bench_list "$corpus")
  bench_warm "$corpus"
  terms=(zephyrquartz lorem '<td')
  [[ $kind == utf8 ]] && terms=(zephyrquartz lorem '<span' данные 検索)
  for term in "${terms[@]}"; do
    for flag in '' -i; do
      for threads in -j1 ''; do
        args="$threads $flag -t $(bench_quote "$term") --files-from $(bench_quote "$list") > /dev/zero"
        hyperfine --warmup 1 --runs "$runs" --export-json "$results/run.json" \
          "$(bench_quote "$old") $args" "$(bench_quote "$new") $args" > /dev/null
        read -r old_s new_s < <(jq -r '[.results[].mean] | @tsv' "$results/run.json")
        printf '%-28s %-14s %-6s %-4s %9.4f %9.4f %7.2f\n' "$(basename "$corpus")" "$term" "${flag:-exact}" \
          "${threads:-all}" "$old_s" "$new_s" "$(echo "$new_s / $old_s" | bc -l)"
      done
    done
  done
done
echo "load after: $(bench_load)"
