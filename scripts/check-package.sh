#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch folder and checks the installed tree: both programs
# print the package's version, ferrowend-search finds "table" in every installed sample page, the desktop
# entry and the AppStream data are valid, and the installed window finds its data in share/ferrowend (a
# real-window run on Xvfb). lintian finds no error in the package.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
version=${version%-*} # the programs know the upstream version, without the package's revision
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
prefix="$scratch/root/usr"
data="$prefix/share/ferrowend"
fail() { echo "package: $*" >&2; exit 1; }

[ "$("$prefix/bin/ferrowend-search" --version)" = "ferrowend-search $version" ] || fail "ferrowend-search --version"
[ "$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$prefix/bin/ferrowend" --version)" = "ferrowend $version" ] ||
  fail "ferrowend --version"

for file in "$data/HAND-M.CUR" "$prefix/share/man/man1/ferrowend-search.1.gz" \
            "$prefix/share/icons/hicolor/256x256/apps/ferrowend.png"; do
  [ -s "$file" ] || fail "$file is missing"
done
desktop-file-validate "$prefix/share/applications/ferrowend.desktop"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
lintian --allow-root --fail-on error "$deb"

rows="$scratch/rows.txt"
"$prefix/bin/ferrowend-search" -i -t table "$data/Samples" > "$rows" || fail "no rows for table"
pages=0
for page in "$data"/Samples/*.html; do
  grep -qaF "$page"$'\t' "$rows" || fail "no row for $page"
  pages=$((pages + 1))
done
[ "$pages" -ge 5 ] || fail "only $pages sample pages installed"

bash tests/e2e/window_samples_test.sh "$prefix/bin/ferrowend" build/release/artifacts/package "$data/Samples"
echo "package $deb: $pages sample pages, every check passed"
