#!/bin/sh
# qvinst on a real terminal (tmux) without a help source it can open: the
# interactive and the load run say so on the row under the banner and wait for
# a key before the next screen takes the row away; /C says nothing of it.
# Usage: tmux_help_source.sh QVINST MAKE_SAMPLE_QVEXE. Exit 77 (skipped)
# where tmux is missing.
qvinst=$1 make_sample=$2
tmux_name=help-source-tmux
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$qvinst" ] && [ -x "$make_sample" ] || { echo "usage: $0 QVINST MAKE_SAMPLE_QVEXE"; exit 1; }

screen() { t capture-pane -p -t run; }
shows() { screen | grep -qF -- "$1"; }
wait_for() { within_5s shows "$1" || { fail "'$1' never appeared ($case)"; screen; return 1; }; }
row() { screen | sed -n "$1p"; }

# run CASE ARGUMENTS...: a fresh folder with QV.EXE and MY.CFG, prepared by
# the case, and qvinst started there.
run() {
  case=$1
  shift
  folder="$work/$case"
  mkdir "$folder" && "$make_sample" "$folder/QV.EXE" || { echo "no sample executable"; exit 1; }
  (cd "$folder" && "$qvinst" /C >/dev/null && mv QV.CFG MY.CFG) || { echo "no configuration file"; exit 1; }
  case $case in
    read-only*) printf 'help\r\n' >"$folder/QV.TXT" && chmod 0444 "$folder/QV.TXT" ;;
  esac
  t kill-session -t run >/dev/null 2>&1
  t new-session -d -s run -x 80 -y 25 -c "$folder" "env TERM=xterm-256color $qvinst $*; echo EXIT=\$?; sleep 60"
}

missing="QV.TXT cannot be opened: No such file or directory; QV.HLP will not be rebuilt"
read_only="QV.TXT cannot be opened: read-only; QV.HLP will not be rebuilt - press a key"

run missing
if wait_for "$missing"; then
  [ "$(row 2)" = "QV.EXE Installation Program Version 3.0" ] || fail "no banner on row 2: $(row 2)"
  [ "$(row 4)" = "$missing" ] || fail "the line is not on row 4: $(row 4)"
  [ "$(row 5 | sed 's/ *$//')" = "press a key" ] || fail "no hint under the line: $(row 5)"
  t send-keys -t run Enter
  wait_for "Perform fast entry of fully reconfigured keyboard?"
fi

run read-only
if wait_for "$read_only"; then
  [ "$(row 4)" = "$read_only" ] || fail "the read-only line is not on row 4: $(row 4)"
  t send-keys -t run Enter
  wait_for "Perform fast entry of fully reconfigured keyboard?"
fi

run load /LMY.CFG
if wait_for "$missing"; then
  [ "$(row 4)" = "$missing" ] || fail "the load run's line is not on row 4: $(row 4)"
  t send-keys -t run Enter
  wait_for "QV.TXT: No such file or directory - press Enter"
fi

run extract /C
if wait_for "EXIT="; then
  shows "QV.TXT" && fail "/C speaks of QV.TXT"
  shows "EXIT=0" || fail "/C did not end with 0"
fi

[ $failures -eq 0 ] && echo "help source on tmux: all checks passed"
exit $failures
