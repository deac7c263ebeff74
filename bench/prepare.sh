# Sourced by the bench scripts: locating the build, building it, and making or reusing a corpus.
# Expects bench_dir to be set to this folder.

bench_root=$(cd "$bench_dir/.." && pwd)
bench_bin=$bench_root/build/release/bin
bench_data=$bench_dir/corpus-data

# Builds only when a program is missing (or when asked), so a run does not pick up other people's
# half-finished edits elsewhere in the tree.
bench_build() {
  local force=${1:-}
  if [[ -n $force || ! -x $bench_bin/ferrowend-search || ! -x $bench_bin/ferrowend-corpus ]]; then
    (
      cd "$bench_root"
      [[ -f build/release/CMakeCache.txt ]] || cmake --preset release
      cmake --build --preset release --target ferrowend-search ferrowend-corpus
    ) >&2
  fi
}

# Makes DIR with the COMMAND that follows unless a complete one is there, and prints COMMAND's report. The
# report is kept beside DIR (not in it, where the tools would search it) and is what marks DIR complete.
bench_reuse_or_make() {
  local dir=$1 report=$1.txt
  shift
  mkdir -p "$bench_data"
  if [[ -d $dir && -s $report ]]; then
    echo "reusing $dir" >&2
  else
    rm -rf -- "$dir" "$report"
    echo "making $dir" >&2
    "$@" > "$report.partial"
    mv -- "$report.partial" "$report"
  fi
  cat "$report" >&2
}

# Prints the corpus folder for SIZE FILES SEED, generating it unless a complete one is there.
bench_corpus() {
  local size=$1 files=$2 seed=$3
  local dir=$bench_data/html-$size-${files}f-s$seed
  bench_reuse_or_make "$dir" "$bench_bin/ferrowend-corpus" --out "$dir" --size "$size" --files "$files" --seed "$seed"
  printf '%s\n' "$dir"
}

# Reads every file once so the timed runs find the corpus in the page cache.
bench_warm() {
  find "$1" -type f -exec cat {} + > /dev/zero
}

# Single-quotes a word for the sh -c that hyperfine runs.
bench_quote() {
  printf "'%s'" "${1//\'/\'\\\'\'}"
}
