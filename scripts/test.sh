#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is as clang-format makes it, then builds the release
# and the asan presets and runs every test under both, runs every test program that starts threads under
# ThreadSanitizer, builds the Debian package and checks its installed tree, then runs each fuzz target for
# ten seconds from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's wall-clock seconds, listed at the end: where the time of a run went.
timings=()
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  timings+=("$(printf '%-14s %5d s' "$name" $((SECONDS - start)))")
}
step deps scripts/install-deps.sh
step format scripts/check-format.sh
for preset in release asan; do
  # What the tests run, without the benchmarks.
  step "$preset build" scripts/build.sh "$preset" --target ferrowend_tests
  step "$preset tests" ctest --preset "$preset" -j "$(nproc)"
done
# The preset leaves out the command line writer's table of outputs: its only thread is the test's own
# pipe reader, and under ThreadSanitizer its 30 MB comparisons take minutes.
step "tsan build" scripts/build.sh tsan
step "tsan tests" ctest --preset tsan -j "$(nproc)"
step package scripts/check-package.sh
step fuzz scripts/fuzz.sh 10
printf '%s\n' "${timings[@]}" "$(printf '%-14s %5d s' total "$SECONDS")"
