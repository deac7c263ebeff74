#!/usr/bin/env bash
# Fails when a committed .cpp or .h file differs from what clang-format-14 makes of it with the committed
# .clang-format, and names each such file.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
# One run over every file: a process per file would take longer than the check itself.
status=0
report=$("$format" --style=file --dry-run --Werror --ferror-limit=1 "${files[@]}" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  off=$(grep -oE '^[^ :]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u || true)
  if [ -z "$off" ]; then
    echo "$report" >&2
    exit "$status"
  fi
  sed 's/^/clang-format: /' <<<"$off" >&2
  echo "$(wc -l <<<"$off") files differ from $format; format them with: $format -i FILE..." >&2
  exit 1
fi
echo "format: each of the ${#files[@]} files as $format makes it"
