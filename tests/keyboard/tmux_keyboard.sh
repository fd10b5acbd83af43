#!/bin/sh
# qvinst's key editor on a real terminal (tmux): a field edited with keys
# typed one by one, literal mode switched on and off with the Scroll Lock
# chord (the mode indicator follows at once), the layout written back.
# Usage: tmux_keyboard.sh QVINST MAKE_SAMPLE_QVEXE QV.TXT. Exit 77 (skipped)
# where tmux is missing.
qvinst=$1 make_sample=$2 help_source=$3
command -v tmux >/dev/null 2>&1 || { echo "tmux not found: skipped"; exit 77; }
[ -x "$qvinst" ] && [ -x "$make_sample" ] && [ -f "$help_source" ] || { echo "usage: $0 QVINST MAKE_SAMPLE_QVEXE QV.TXT"; exit 1; }

work=$(mktemp -d)
socket="qv-keyboard-tmux-$$"
t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT INT TERM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$make_sample" "$work/QV.EXE" || { echo "no sample executable"; exit 1; }
cp "$help_source" "$work/QV.TXT"

screen() { t capture-pane -p -t run; }
# wait_for TEXT: up to 5 s for the text to appear on the pane.
wait_for() {
  i=0
  while [ $i -lt 50 ]; do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "'$1' never appeared"; screen; return 1
}
row() { screen | sed -n "$1p"; }

t new-session -d -s run -x 80 -y 25 -c "$work" "env TERM=xterm-256color $qvinst; echo EXIT=\$?; sleep 60"

wait_for "Perform fast entry of fully reconfigured keyboard?" || exit 1
t send-keys -t run Enter
wait_for "Character left" || exit 1
t send-keys -t run Enter
wait_for "<Scroll Lock> literal" && wait_for "Command"
# Clear, Ctrl-K, then the chord: "a" and Enter are taken as keys.
t send-keys -t run C C-k
t send-keys -t run C-M-s
wait_for "Literal"
t send-keys -t run a Enter
t send-keys -t run C-M-s
wait_for "Command"
row 1 | grep -qF "Literal" && fail "indicator still shows literal mode"
t send-keys -t run Enter
wait_for "R-restore defaults  ESC-exit"
row 4 | grep -qF "P: <CtrlK>a<CtrlM>" || { fail "the field does not show the typed keys"; row 4; }
row 1 | grep -qF "Command" && fail "indicator left on the title row"
t send-keys -t run Escape
wait_for "W to update QV.EXE and QV.HLP files, Q to quit without writing:"
t send-keys -t run w
wait_for "EXIT=" 
screen | grep -qF "QV.EXE V3.0 successfully configured" || fail "no closing line"
screen | grep -qF "EXIT=0" || fail "exit code not 0"
# The list starts with command 0's new primary: length 3, Ctrl-K, a, CR, code 0.
od -An -tx1 -v "$work/QV.EXE" | tr -d ' \n' | grep -q "030b610d00" || fail "QV.EXE lacks the new binding"

[ $failures -eq 0 ] && echo "keyboard on tmux: all checks passed"
exit $failures
