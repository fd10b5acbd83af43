#!/bin/sh
# qvinst's key editor on a real terminal (tmux): a field edited with keys
# typed one by one, literal mode switched on and off with the Scroll Lock
# chord (the mode indicator follows at once), the layout written back; then,
# on a layout with known clashes, the answer on row 3 while keys are typed,
# and Tab and Shift-Tab from one marked slot to the next after a refused W.
# Usage: tmux_keyboard.sh QVINST MAKE_SAMPLE_QVEXE QV.TXT. Exit 77 (skipped)
# where tmux is missing.
qvinst=$1 make_sample=$2 help_source=$3
tmux_name=keyboard-tmux
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$qvinst" ] && [ -x "$make_sample" ] && [ -f "$help_source" ] || { echo "usage: $0 QVINST MAKE_SAMPLE_QVEXE QV.TXT"; exit 1; }

"$make_sample" "$work/QV.EXE" || { echo "no sample executable"; exit 1; }
cp "$help_source" "$work/QV.TXT"

screen() { t capture-pane -p -t run; }
shows() { screen | grep -qF -- "$1"; }
# wait_for TEXT: up to 5 s for the text to appear on the pane.
wait_for() { within_5s shows "$1" || { fail "'$1' never appeared"; screen; return 1; }; }
row() { screen | sed -n "$1p"; }
row_shows() { row "$1" | grep -qF -- "$2"; }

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

# A layout with known clashes: Show font has the help menu's F1, command 208
# (no name) F1 followed by 1. Row 3 answers while a sequence is typed.
"$make_sample" "$work/CLASH.EXE" --primary 157=F1 --primary "208=F1 1" || { echo "no clashing sample"; exit 1; }
mkdir "$work/clash" && mv "$work/CLASH.EXE" "$work/clash/QV.EXE" && cp "$help_source" "$work/clash/QV.TXT"
t kill-session -t run
t new-session -d -s run -x 80 -y 25 -c "$work/clash" "env TERM=xterm-256color $qvinst; echo EXIT=\$?; sleep 60"
# on_row N TEXT: up to 5 s for the text to appear on row N.
on_row() { within_5s row_shows "$1" "$2" || { fail "row $1 never showed '$2'"; screen; return 1; }; }
wait_for "Perform fast entry of fully reconfigured keyboard?" || exit 1
t send-keys -t run Enter
wait_for "Character left" || exit 1
before=$(screen | sed -n '5,25p')
t send-keys -t run Enter
wait_for "<Scroll Lock> literal"
on_row 3 " free "  # Character left's own Ctrl-S
t send-keys -t run C 5
on_row 3 " free "
t send-keys -t run C F1
on_row 3 " <F1>: Show font (primary), <F1>: Help menu (primary) and 1 more "
t send-keys -t run C C-k
on_row 3 " <CtrlK>0: Set marker 0 (primary) and 41 more "
[ "$(screen | sed -n '5,25p')" = "$before" ] || fail "rows 5 to 25 changed while typing"
t send-keys -t run C
on_row 3 "════════════════════════════════════════════════════════════════════════════════"
t send-keys -t run F1 Enter
wait_for "R-restore defaults  ESC-exit"
on_row 3 "════════════════════════════════════════════════════════════════════════════════"
t send-keys -t run Escape
wait_for "W to update QV.EXE and QV.HLP files"
t send-keys -t run w
wait_for "Command conflicts found and marked. Press a key to correct..."
t send-keys -t run x
on_row 3 " 3 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back "
# Tab: Show font on the page from position 211; again: the help menu, whose
# mark goes with its new keys; again: round to Character left; Shift-Tab:
# round back to Show font.
t send-keys -t run Tab
on_row 8 "Show font"
t send-keys -t run Tab Enter C 7 Enter
on_row 10 "Help menu                  P: 7"
# The marks left are the last check's until W checks again.
on_row 3 " 2 slots marked and 1 not shown (W checks again); Tab, Shift-Tab move "
t send-keys -t run Tab
on_row 4 "Character left"
t send-keys -t run BTab Enter C 8 Enter
on_row 8 "Show font                  P: 8"
t send-keys -t run Home Enter C 9 Enter
on_row 4 "Character left             P: 9"
on_row 3 " 1 slot marked, not shown (W checks again) "
t send-keys -t run Escape
wait_for "W to update QV.EXE and QV.HLP files"
t send-keys -t run w
wait_for "EXIT="
screen | grep -qF "EXIT=0" || fail "the corrected layout was not written"
# Help menu (174) has 7, Show font (157) 8, Character left (0) 9, and 208 keeps its F1 1.
hex=$(od -An -tx1 -v "$work/clash/QV.EXE" | tr -d ' \n')
for entry in 013900 01389d 0137ae 03003b31d0; do
  echo "$hex" | grep -q "$entry" || fail "QV.EXE lacks the entry $entry"
done

[ $failures -eq 0 ] && echo "keyboard on tmux: all checks passed"
exit $failures
