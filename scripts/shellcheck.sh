#!/usr/bin/env bash
# Every shell script of the tree through shellcheck at its default severity (notes included),
# following the scripts they source: the *.sh files, the files that start with a shell's #! line
# and the bash completion. Exits non-zero when shellcheck finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v shellcheck >/dev/null 2>&1; then
  echo "shellcheck is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
scripts=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  if [[ $file == *.sh ]] || head -n1 "$file" | grep -Eq '^#!.*(/|env )(ba|da)?sh\b'; then
    scripts+=("$file")
  fi
done < <(git ls-files -z)
shellcheck --external-sources "${scripts[@]}"
# Sourced by bash, so without a #! line of its own.
shellcheck --shell=bash packaging/linux/stalvo.bash-completion
echo "shellcheck: ${#scripts[@]} scripts and the bash completion, nothing found"
