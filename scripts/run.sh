#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Ferrowend with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
exec build/release/bin/ferrowend-search "$@"
