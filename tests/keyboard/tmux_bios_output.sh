#!/bin/sh
# qvinst with BIOS output (/G) and without snow (/Q) shows the same screens,
# cursor included, as with direct output: at the fast-entry question after a
# warning for a third definition, and inside a field of the key editor.
# Usage: tmux_bios_output.sh QVINST MAKE_SAMPLE_QVEXE. Exit 77 (skipped)
# where tmux is missing.
qvinst=$1 make_sample=$2
tmux_name=bios-output-tmux
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$qvinst" ] && [ -x "$make_sample" ] || { echo "usage: $0 QVINST MAKE_SAMPLE_QVEXE"; exit 1; }

# The sample with one more definition of Character left at the front of its list.
"$make_sample" "$work/QV.EXE" || { echo "no sample executable"; exit 1; }
marker=$(grep -abo "KEYBOARD INSTALLATION AREA" "$work/QV.EXE" | head -n 1 | cut -d: -f1)
room=$((marker + 26 + 2))
{ printf '\001q\000'; dd if="$work/QV.EXE" bs=1 skip=$room count=1021 2>/dev/null; } >"$work/room"
dd if="$work/room" of="$work/QV.EXE" bs=1 seek=$room conv=notrunc 2>/dev/null
cp "$work/QV.EXE" "$work/QV.ORIGINAL"
# A help source, so that the run starts with no warning of its own; these runs
# never write.
printf 'help\r\n' >"$work/QV.TXT"

# The pane and the cursor (column,row from 0).
state() { t capture-pane -p -t run; t display -p -t run 'cursor #{cursor_x},#{cursor_y}'; }
shows() { t capture-pane -p -t run | grep -qF -- "$1"; }
# wait_for TEXT: up to 5 s for the text, then a moment for the rest of the screen.
wait_for() {
  within_5s shows "$1" || { fail "'$1' never appeared with switches '$switches'"; state; return 1; }
  sleep 0.2
}

for switches in "" /G /Q; do
  cp "$work/QV.ORIGINAL" "$work/QV.EXE"
  t new-session -d -s run -x 80 -y 25 -c "$work" "env TERM=xterm-256color $qvinst $switches; sleep 60"
  name=${switches#/}
  wait_for "(Y/N/<Enter> for N)" && state >"$work/question$name"
  t send-keys -t run Enter
  wait_for "Character left"
  t send-keys -t run Enter
  wait_for "<Scroll Lock> literal" && state >"$work/field$name"
  t kill-session -t run
done

grep -q "^Warning: more than 2 definitions for command Character left *$" "$work/question" ||
  { fail "no warning on row 1"; cat "$work/question"; }
grep -q "^Perform fast entry" "$work/question" || { fail "the question does not start a row"; cat "$work/question"; }
for name in G Q; do
  for screen in question field; do
    cmp -s "$work/$screen" "$work/$screen$name" ||
      { fail "/$name: the $screen screen differs"; diff "$work/$screen" "$work/$screen$name"; }
  done
done

[ $failures -eq 0 ] && echo "BIOS output on tmux: all checks passed"
exit $failures
