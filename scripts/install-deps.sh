#!/usr/bin/env bash
# Installs every Debian package Ferrowend needs to build, run, test and benchmark.
# Idempotent: packages already present are left alone, and apt is only asked when one is missing.
# With --desktop it adds what a user's desktop has beside the program: LibreOffice Calc, which shows the
# exported workbooks (a large download that the tests do without).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format-14
  qt6-base-dev qt6-base-dev-tools libgl-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev libminizip-dev libglib2.0-dev
  ripgrep hyperfine grep jq time
  xvfb xauth xdotool imagemagick xclip x11-utils
  sway wtype grim wl-clipboard qt6-wayland
  fonts-liberation fonts-dejavu-core
  python3-openpyxl
  desktop-file-utils dpkg-dev file
  lintian appstream
)
if [ "${1:-}" = --desktop ]; then packages+=(libreoffice-calc); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
