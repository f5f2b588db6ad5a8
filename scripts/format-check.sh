#!/usr/bin/env bash
# Checks that C++ files follow .clang-format. With a git revision as argument only the files
# changed since that revision are checked; without one, every tracked C++ file.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi

bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done

if ((${#bad[@]})); then
  echo "Nicht nach .clang-format formatiert (clang-format -i DATEI):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Formatierung geprüft: ${#files[@]} Dateien in Ordnung."
