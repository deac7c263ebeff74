#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is as clang-format makes it, then builds the release
# and the asan presets and runs every test under both, runs every test program that starts threads under
# ThreadSanitizer, builds the Debian package and checks its installed tree, then runs each fuzz target for
# ten seconds from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Each step's wall-clock seconds and the CPU seconds of its processes, listed at the end: where the time
# of a run went, and on a shared machine the CPU figure compares runs that the wall clock cannot.
timings=()
step() {
  local name=$1 report=build/step-time
  shift
  echo "== $name"
  mkdir -p build
  /usr/bin/time -f '%e %U %S' -o "$report" "$@"
  timings+=("$(awk -v name="$name" '{printf "%-14s %6.0f s wall %6.0f s CPU", name, $1, $2 + $3}' "$report")")
  rm -f "$report"
}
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
printf '%s\n' "${timings[@]}" "$(printf '%-14s %6d s wall' total "$SECONDS")"
