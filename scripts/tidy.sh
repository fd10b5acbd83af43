#!/usr/bin/env bash
# clang-tidy's bugprone checks over every source of ours; a finding fails.
# Only findings are printed, not the runner's commands nor clang-tidy's
# counts of the warnings it generated and suppressed in other code.
set -uo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp')
config="{Checks: '-*,bugprone-*,-bugprone-easily-swappable-parameters', WarningsAsErrors: '*'}"
log=build/tidy-output.log
run-clang-tidy -quiet -j "${JOBS:-$(nproc)}" -p build -config="$config" \
  -header-filter="$(pwd)/(pc|screen|dictionary|dictionary_change|spelling|ispell_pipe|qvdict|maintenance|install_base|installer|keyboard|help|tools)/" \
  $files >"$log" 2>&1
status=$?
grep -v -E '^[0-9]+ warnings? generated\.$|^clang-tidy(-[0-9]+)? .* -p=|^Suppressed [0-9]+ warnings|^Use -header-filter=' "$log"
count=$(echo "$files" | wc -w)
if [ $status -eq 0 ]; then
  echo "clang-tidy: $count files, no findings"
else
  echo "clang-tidy: $count files, findings above (all output: $log)"
fi
exit $status
