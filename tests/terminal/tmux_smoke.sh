#!/bin/sh
# The probe program on a real terminal (tmux): the frame and its colours, the
# cursor style following the insert state, a redraw on resize, the size check,
# monochrome without colours, and the terminal's modes given back at every end.
# Usage: tmux_smoke.sh PROBE. Exit 77 (skipped) where tmux is missing.
probe=$1
tmux_name=terminal-smoke
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$probe" ] || { echo "no probe program at $probe"; exit 1; }

# start NAME COLUMNS ROWS ENV...: the probe in a new session, its output logged.
start() {
  name=$1 columns=$2 rows=$3
  shift 3
  t new-session -d -s "$name" -x "$columns" -y "$rows" \
    "stty -g > $work/$name.before; env $* $probe; echo EXIT=\$?; stty -g > $work/$name.after; sleep 60"
  t pipe-pane -t "$name" -o "cat >> $work/$name.log"
}
screen() { t capture-pane -p -t "$1"; }
shows() { screen "$1" | grep -qF -- "$2"; }
# wait_for NAME TEXT: up to 5 s for the text to appear on the pane.
wait_for() { within_5s shows "$1" "$2" || { fail "$1: '$2' never appeared"; screen "$1"; return 1; }; }
# row_of NAME TEXT: the pane row (1-based) where the text first stands.
row_of() { screen "$1" | grep -nF -- "$2" | head -1 | cut -d: -f1; }
logged() { grep -qF -- "$(printf "$2")" "$work/$1.log"; }
modes_restored() {
  wait_for "$1" "EXIT=" || return
  sleep 0.2
  cmp -s "$work/$1.before" "$work/$1.after" || fail "$1: terminal modes not restored"
}

# Colours, frame, cursor styles, the final screen kept, modes restored.
start main 100 30 TERM=xterm-256color
wait_for main "Probe" && {
  screen main | grep -qF "╔════════════════ Probe ════════════════╗" || fail "main: no double frame with title"
  screen main | grep -qF "↑↓←◄ øØ¤" || fail "main: glyphs of the control bytes and national letters"
  t capture-pane -p -e -t main | sed -n 2p | grep -qF "$(printf '\033[92m\033[44m')" || fail "main: frame colours"
  t send-keys -t main IC
  wait_for main "Insert on" && sleep 0.2 && { logged main '\033[2 q' || fail "main: no block cursor for insert"; }
  t send-keys -t main IC
  wait_for main "Insert off  Scroll off  Rows 25  Mode 3  Last X82" && sleep 0.2 &&
    { logged main '\033[4 q' || fail "main: no underline cursor back"; }
  t send-keys -t main M-x
  wait_for main "Last X45"
  t send-keys -t main C-M-s y
  wait_for main "Scroll on   Rows 25  Mode 3  Last K121"
  t resize-window -t main -x 110 -y 35 2>/dev/null || t resize-window -t main -x 110 -y 35
  sleep 0.3
  t send-keys -t main z
  wait_for main "Last K122" && { [ "$(grep -c "$(printf '\033\\[2J')" "$work/main.log")" -ge 1 ] || fail "main: no redraw after resize"; }
  # Shrunk below the screen and grown back: drawn whole again.
  t resize-window -t main -x 70 -y 20
  sleep 0.3
  t send-keys -t main s
  sleep 0.3
  t resize-window -t main -x 100 -y 30
  sleep 0.3
  t send-keys -t main t
  wait_for main "Last K116" && {
    screen main | grep -qF "╔════════════════ Probe ════════════════╗" || fail "main: frame not drawn again after growing"
  }
  t send-keys -t main Escape
  modes_restored main
  screen main | grep -qF "Probe" || fail "main: final screen not kept"
  logged main '\033[0 q\033[?25h' || fail "main: cursor style and attributes not reset"
  # The shell goes on below the last row used (the status line on row 10).
  [ "$(row_of main "EXIT=0")" = 11 ] || { fail "main: the shell's line is not below the final screen"; screen main; }
}

# Too small a terminal: a message naming both sizes and exit code 1, nothing drawn.
for size in "72 30 needs at least 80 columns; this terminal has 72 x 30" \
            "80 12 needs at least 16 rows; this terminal has 80 x 12" \
            "70 10 needs at least 80 x 16; this terminal has 70 x 10"; do
  set -- $size
  columns=$1 rows=$2
  shift 2
  start small$columns $columns $rows TERM=xterm-256color
  wait_for small$columns "EXIT=1" && {
    screen small$columns | grep -qF "terminal_probe: $*" || fail "small$columns: no message '$*'"
    screen small$columns | grep -qF "Probe" && fail "small$columns: drew anyway"
  }
done

# No colours: monochrome, no colour SGR; a tall terminal shows 50 rows.
start mono 90 55 TERM=dumb
wait_for mono "Rows 50  Mode 7" && {
  t capture-pane -p -e -t mono | grep -qF "$(printf '\033[44m')" && fail "mono: colours on a terminal without them"
  t send-keys -t mono Escape
  modes_restored mono
}
start nocolor 80 44 TERM=xterm-256color NO_COLOR=1
wait_for nocolor "Rows 43  Mode 7" && { t send-keys -t nocolor q; wait_for nocolor "EXIT=3"; modes_restored nocolor; }
# An empty TERM knows no colours; an empty NO_COLOR asks for nothing.
start emptyterm 80 25 TERM=
wait_for emptyterm "Rows 25  Mode 7" && { t send-keys -t emptyterm Escape; modes_restored emptyterm; }
start noterm 80 25 -u TERM
wait_for noterm "Rows 25  Mode 7" && { t send-keys -t noterm Escape; modes_restored noterm; }
start emptynocolor 80 25 TERM=xterm-256color NO_COLOR=
wait_for emptynocolor "Rows 25  Mode 3" && { t send-keys -t emptynocolor Escape; modes_restored emptynocolor; }

# A signal: modes restored, the signal takes its course.
start signal 80 25 TERM=xterm-256color
wait_for signal "Probe" && {
  t send-keys -t signal f
  wait_for signal "EXIT=143" && modes_restored signal
  logged signal '\033[0 q\033[?25h' || fail "signal: cursor style and attributes not reset"
  [ "$(row_of signal "Terminated")" = 11 ] || { fail "signal: the shell's line is not below the final screen"; screen signal; }
}

# Keys from a pipe, the picture on the terminal.
t new-session -d -s piped -x 80 -y 25 \
  "printf 'a\\033[2~' | env TERM=xterm-256color $probe; echo EXIT=\$?; sleep 60"
wait_for piped "EXIT=0" && {
  screen piped | grep -qF "Insert on   Scroll off  Rows 25  Mode 3  Last X82" || fail "piped: keys from the pipe not shown"
}

# Keys from the terminal, the final screen as text into a file.
t new-session -d -s file -x 80 -y 25 \
  "stty -g > $work/file.before; env TERM=xterm-256color $probe > $work/screen.txt; echo EXIT=\$?; stty -g > $work/file.after; sleep 60"
sleep 1
t send-keys -t file k Escape
modes_restored file
grep -qF "Insert off  Scroll off  Rows 25  Mode 3  Last K107" "$work/screen.txt" || fail "file: final screen not written as text"

[ $failures -eq 0 ] && echo "terminal smoke test passed"
exit $((failures > 0))
