#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is as clang-format makes it, then builds the release
# and the asan presets and runs every test under both, runs every test program that starts threads under
# ThreadSanitizer, builds the Debian package and checks its installed tree, then runs each fuzz target for
# ten seconds from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
echo "== format"
scripts/check-format.sh
for preset in release asan; do
  echo "== $preset"
  # What the tests run, without the benchmarks.
  scripts/build.sh "$preset" --target ferrowend_tests
  ctest --preset "$preset" -j "$(nproc)"
done
echo "== tsan"
# The preset leaves out the command line writer's table of outputs: its only thread is the test's own
# pipe reader, and under ThreadSanitizer its 30 MB comparisons take minutes.
scripts/build.sh tsan
ctest --preset tsan -j "$(nproc)"
echo "== package"
scripts/check-package.sh
echo "== fuzz"
scripts/fuzz.sh 10
