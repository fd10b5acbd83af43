#!/usr/bin/env bash
# ctest with its per-test lines kept in a log: prints the output of every test
# that did not pass, in full, and ctest's own closing lines.
# Usage: ctest_summary.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -uo pipefail
dir=$1
shift
log="$dir/ctest-output.log"
ctest --test-dir "$dir" --output-on-failure "$@" >"$log" 2>&1
status=$?
awk '
  # A status line: "12/604 Test #171: Name ....... Passed 0.01 sec". The
  # dots that pad it to the longest name are squeezed.
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    shown = $0 !~ / Passed +[0-9.]+ sec$/
    if (shown) { line = $0; gsub(/ \.\.\.+/, " ...", line); print line }
    next
  }
  /^ +Start +[0-9]+: / { next }
  /tests passed, [0-9]+ tests? failed out of [0-9]+/ { closing = 1 }
  closing || shown { print }
  END { exit closing ? 0 : 1 }
' "$log" || tail -n 40 "$log"
echo "(every test line: $log)"
exit $status
