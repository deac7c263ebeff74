# Sourced by the bench scripts: their shared options, locating the build, building it, and making or
# reusing a corpus.
# Expects bench_dir to be set to this folder.

bench_root=$(cd "$bench_dir/.." && pwd)
bench_bin=$bench_root/build/release/bin
bench_data=$bench_dir/corpus-data

# Parses a bench script's arguments: --NAME VALUE for each NAME before the --, into the variable NAME, and
# --rebuild into rebuild; -h/--help prints the script's usage and ends it. A script takes flags of its own
# by defining bench_flag, which returns 1 for a word it does not know. Any other word, or an option without
# its value, ends the script with the usage on stderr and status 2.
bench_options() {
  local -a _names=()
  local _name
  while [[ $1 != -- ]]; do
    _names+=("$1")
    shift
  done
  shift
  rebuild=
  while (($#)); do
    case $1 in
      -h | --help) usage; exit 0 ;;
      --rebuild) rebuild=1; shift; continue ;;
    esac
    for _name in "${_names[@]}"; do
      if [[ $1 == "--$_name" ]]; then
        (($# >= 2)) || { usage >&2; exit 2; }
        printf -v "$_name" '%s' "$2"
        shift 2
        continue 2
      fi
    done
    if declare -F bench_flag > /dev/null && bench_flag "$1"; then
      shift
      continue
    fi
    usage >&2
    exit 2
  done
}

# Ends the script with status 2 unless every TOOL is on the PATH.
bench_require() {
  local tool
  for tool; do
    command -v "$tool" > /dev/null || { echo "$(basename "$0"): $tool is missing" >&2; exit 2; }
  done
}

# Builds the release preset's TARGETs (default: the search program and the corpus maker) only when one is
# missing or FORCE is not empty, so a run does not pick up other people's half-finished edits elsewhere in
# the tree. Takes FORCE, then the targets.
bench_build() {
  local force=$1 target
  shift
  (($#)) || set -- ferrowend-search ferrowend-corpus
  for target; do
    [[ -x $bench_bin/$target ]] || force=1
  done
  if [[ -n $force ]]; then
    (
      cd "$bench_root"
      [[ -f build/release/CMakeCache.txt ]] || cmake --preset release
      cmake --build --preset release --target "$@"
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

# Prints the corpus folder for SIZE FILES SEED [KIND], generating it unless a complete one is there. KIND
# utf8 makes the UTF-8 pages instead of the Windows-1252 ones; KIND site a documentation site of FILES
# pages in folders, whose sizes the generator draws, so it takes no SIZE.
bench_corpus() {
  local size=$1 files=$2 seed=$3 kind=${4:-} dir
  if [[ $kind == site ]]; then
    dir=$bench_data/html-site-${files}f-s$seed
    bench_reuse_or_make "$dir" "$bench_bin/ferrowend-corpus" --out "$dir" --site --files "$files" --seed "$seed"
  else
    dir=$bench_data/html-${kind:+$kind-}$size-${files}f-s$seed
    bench_reuse_or_make "$dir" "$bench_bin/ferrowend-corpus" --out "$dir" --size "$size" --files "$files" \
      --seed "$seed" ${kind:+"--$kind"}
  fi
  printf '%s\n' "$dir"
}

# Writes the list of CORPUS's files, sorted, beside it and prints the list's path.
bench_list() {
  find "$1" -type f | LC_ALL=C sort > "$1.list"
  printf '%s\n' "$1.list"
}

# Reads every file once so the timed runs find the corpus in the page cache.
bench_warm() {
  find "$1" -type f -exec cat {} + > /dev/zero
}

# Single-quotes a word for the sh -c that hyperfine runs.
bench_quote() {
  printf "'%s'" "${1//\'/\'\\\'\'}"
}

# The load average of the last 1, 5 and 15 minutes.
bench_load() {
  cut -d' ' -f1-3 /proc/loadavg
}
