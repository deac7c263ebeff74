#!/usr/bin/env bash
# Installs what is missing (LibreOffice Calc included), builds the release preset and starts the Ferrowend window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --desktop
scripts/build.sh release
exec build/release/bin/ferrowend "$@"
