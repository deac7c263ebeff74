#!/usr/bin/env bash
# Builds the release preset and the Debian package ferrowend_VERSION_ARCH.deb in build/release/package/;
# prints the package's path. Install it with: sudo apt install ./build/release/package/ferrowend_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ferrowend ferrowend-search
# A package of an earlier version would be listed beside the new one.
rm -f build/release/package/ferrowend_*.deb
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/package/ferrowend_*.deb
