#!/usr/bin/env bash
# Configures and builds one preset (default: release); further arguments go to the build, --target NAME say.
# Usage: scripts/build.sh [release|debug|asan|tsan] [--target NAME...]
# (tsan builds only the test programs that start threads)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "$@"
