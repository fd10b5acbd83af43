#!/bin/sh
# qvlex and qvinst on a real terminal (tmux) of the usual 80 x 24: the form
# whole, the key editor's cursor row in view with the title row above it, a
# resize to 80 x 30 and back, the shell's line below the final screen at every
# end, the waits' hints, and standard output sent to a file from a terminal.
# Usage: tmux_programs.sh QVLEX QVINST MAKE_SAMPLE_QVEXE QV.TXT. Exit 77
# (skipped) where tmux is missing.
qvlex=$1 qvinst=$2 make_sample=$3 help_source=$4
tmux_name=programs-tmux
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$qvlex" ] && [ -x "$qvinst" ] && [ -x "$make_sample" ] && [ -f "$help_source" ] ||
  { echo "usage: $0 QVLEX QVINST MAKE_SAMPLE_QVEXE QV.TXT"; exit 1; }

# start NAME PROGRAM [ARGUMENTS]: in a folder of its own, 80 x 24; the shell
# says the exit code afterwards.
start() {
  name=$1
  shift
  t new-session -d -s "$name" -x 80 -y 24 -c "$work/$name" "env TERM=xterm-256color $*; echo EXIT=\$?; sleep 60"
}
folder() { rm -rf "$work/$1"; mkdir -p "$work/$1"; }
screen() { t capture-pane -p -t "$1"; }
row() { screen "$1" | sed -n "$2p"; }
row_of() { screen "$1" | grep -nF -- "$2" | head -1 | cut -d: -f1; }
shows() { screen "$1" | grep -qF -- "$2"; }
# cursor_at NAME COLUMN ROW: the pane's cursor there (1-based).
cursor_at() { [ "$(t display -p -t "$1" '#{cursor_x} #{cursor_y}')" = "$(($2 - 1)) $(($3 - 1))" ]; }
# wait_for NAME TEXT: up to 5 s for the text to appear on the pane.
wait_for() { within_5s shows "$1" "$2" || { fail "$1: '$2' never appeared"; screen "$1"; return 1; }; }
# ends_below NAME ROW: the shell's first line stands on that pane row.
ends_below() {
  wait_for "$1" "EXIT=0" || return
  [ "$(row_of "$1" "EXIT=0")" = "$2" ] || { fail "$1: the shell's line is not on row $2"; screen "$1"; }
}

# qvlex: the form whole in 24 rows; Esc leaves it and the shell goes on below the frame.
folder esc
start esc "$qvlex"
wait_for esc "Change File: QV_AUX.DIC" && {
  row esc 2 | grep -qF "SPELL ORVEL" || fail "esc: no title row"
  row esc 21 | grep -qF "╚═" || fail "esc: the frame's bottom is not in view"
  t send-keys -t esc Escape
  ends_below esc 22
}

# A whole add run on a new dictionary: the report in view, the shell below.
folder add
printf 'apple\nbanana\n' > "$work/add/QV_AUX.DIC"
start add "$qvlex"
wait_for add "Change File:" && {
  t send-keys -t add Enter Enter Enter Enter
  # A line that is no answer goes, and the cursor waits behind the question again.
  wait_for add "not found is this ok?" && t send-keys -t add x Enter
  within_5s cursor_at add 53 8 || fail "add: the cursor is not behind the question after an ignored line"
  row add 8 | grep -q "^║    Source Dictionary not found is this ok? : (Y/N) *║$" || fail "add: the ignored line stays"
  row add 9 | grep -q "^║ *║$" || fail "add: the row below the question is not empty"
  t send-keys -t add Y Enter
  wait_for add "2 words added" && ends_below add 22
  row add 8 | grep -q "^║Creating work file *║$" || fail "add: the question's row is not cleared"
}

# A missing change file: its message on the message row, with the key awaited.
folder missing
start missing "$qvlex"
wait_for missing "Change File:" && {
  t send-keys -t missing Enter Enter Enter C-p nosuch.txt Enter
  # The system's reason stands in the hint, behind the message or below it.
  wait_for missing "No such file or directory - press Enter"
  row missing 8 | grep -q "^║IO error 2 on file .*NOSUCH.TXT\( - No such file or directory - press Enter\)\? *║$" ||
    fail "missing: not on the message row"
  row missing 6 | grep -q "^║Change File: NOSUCH.TXT *║$" || fail "missing: the message is glued to the form"
  t send-keys -t missing Enter
  ends_below missing 22
}

# An empty change file: the wait for Enter says so while it waits.
folder empty
: > "$work/empty/QV_AUX.DIC"
start empty "$qvlex"
wait_for empty "Change File:" && {
  t send-keys -t empty Enter Enter Enter Enter
  wait_for empty "not found is this ok?" && t send-keys -t empty Y Enter
  wait_for empty "sort file appears to be empty - press Enter" && {
    t send-keys -t empty Enter
    wait_for empty "0 words added" && ends_below empty 22
    row empty 10 | grep -q "^║Processed 0 words *║$" || fail "empty: the progress line is mixed with the message"
  }
}

# qvinst's key editor with its cursor on the screen's last row: rows 1 and 3
# to 25 in view; the title row shows the literal mode while a field is edited.
folder keys
"$make_sample" "$work/keys/QV.EXE" || fail "no sample executable"
cp "$help_source" "$work/keys/QV.TXT"
start keys "$qvinst"
wait_for keys "Perform fast entry" && {
  t send-keys -t keys Enter
  wait_for keys "Character left" && {
    i=0
    while [ $i -lt 21 ]; do t send-keys -t keys Down; i=$((i + 1)); done
    sleep 0.5
    row keys 24 | grep -qF "Top of block" || { fail "keys: the cursor's row 25 is not at the bottom"; screen keys; }
    row keys 1 | grep -qF "Installing: QV.EXE" || fail "keys: row 1 is not in view"
    [ "$(t display -p -t keys '#{cursor_y}')" = 23 ] || fail "keys: the terminal's cursor is not on its last row"
    t resize-window -t keys -x 80 -y 30
    sleep 0.5
    row keys 2 | grep -qF "PgUp-PgDn-page" || fail "keys: row 2 not back at 80 x 30"
    row keys 25 | grep -qF "Top of block" || fail "keys: row 25 not in its place at 80 x 30"
    t resize-window -t keys -x 80 -y 24
    sleep 0.5
    row keys 24 | grep -qF "Top of block" || fail "keys: row 25 not at the bottom again"
    t send-keys -t keys Enter
    sleep 0.3
    t send-keys -t keys C-M-s
    sleep 0.5
    row keys 1 | grep -qF "Literal" || { fail "keys: the literal mode is not in view"; screen keys; }
    t send-keys -t keys C-M-s Escape
    sleep 0.3
    t send-keys -t keys Escape
    wait_for keys "Q to quit without writing" && t send-keys -t keys q
    wait_for keys "EXIT=0" && {
      above=$(($(row_of keys "EXIT=0") - 1))
      row keys $above | grep -q "P: " || { fail "keys: the shell's line is not below the list"; screen keys; }
    }
  }
}

# qvinst's closing line: the shell goes on in the row the program left the
# cursor in, below the empty line that ends the run.
folder extract
"$make_sample" "$work/extract/QV.EXE"
start extract "$qvinst" /C
wait_for extract "configuration extracted" && ends_below extract "$(($(row_of extract "configuration extracted") + 2))"

# Standard output into a file from a terminal: the run shows on the terminal,
# its final screen goes into the file.
folder redirect
start redirect "$qvlex > screen.txt"
wait_for redirect "Change File: QV_AUX.DIC" && {
  t send-keys -t redirect Escape
  wait_for redirect "EXIT=0"
  grep -qF "Source Dictionary : QV_MAIN.LEX" "$work/redirect/screen.txt" || fail "redirect: no final screen in the file"
}

[ $failures -eq 0 ] && echo "programs on a terminal passed"
exit $((failures > 0))
