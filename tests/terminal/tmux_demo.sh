#!/bin/sh
# make demo on a real terminal (tmux) of 80 x 24, on the programs already
# built: its steps in turn, the qvdict commands it prints run as printed from
# the demo folder with the output it shows, and the closing text naming all
# three programs. Usage: tmux_demo.sh BIN_FOLDER DEMO_SCRIPT. Exit 77
# (skipped) where tmux is missing.
bin=$1 demo_script=$2
tmux_name=demo-tmux
. "$(dirname "$0")/../tmux_common.sh"
[ -x "$bin/qvdict" ] && [ -f "$demo_script" ] || { echo "usage: $0 BIN_FOLDER DEMO_SCRIPT"; exit 1; }

demo="$work/demo"
everything() { t capture-pane -p -J -S - -t demo; }
shows() { t capture-pane -p -t demo | grep -qF -- "$1"; }
wait_for() { within_5s shows "$1" || { fail "'$1' never appeared"; everything | tail -30; exit 1; }; }

t new-session -d -s demo -x 80 -y 24 -c "$work" \
  "env TERM=xterm-256color QV_DEMO_BIN=$bin QV_DEMO_DIR=$demo bash $demo_script; echo EXIT=\$?; sleep 60"
wait_for "1. qvlex adds the words"
t send-keys -t demo Enter
wait_for "Change File:"
t send-keys -t demo Enter Enter Enter Enter
wait_for "not found is this ok?"
t send-keys -t demo Y Enter
wait_for "2. qvlex converts"
t send-keys -t demo Enter
wait_for "Change File:"
t send-keys -t demo Escape
wait_for "Press Enter to go on"

# Each "$ command" with the lines under it, as step 3 printed them.
everything | sed -n '/^3\. qvdict looks inside/,/^   Try also/p' > "$work/step3"
grep -q '^   \$ ' "$work/step3" || fail "step 3 printed no command"
grep '^   \$ ' "$work/step3" | sed 's/^   \$ //' > "$work/commands"
while IFS= read -r command; do
  case "$command" in
    ../*/qvdict\ *) ;;
    *) fail "not the path a user in the demo folder types: $command" ;;
  esac
  printed=$(sed -n "/^   \\\$ $(printf '%s' "$command" | sed 's/[][\.*^$/]/\\&/g')\$/,/^   [\$T]/p" "$work/step3" |
            sed '1d;$d')
  ran=$(cd "$demo" && eval "$command" 2>&1 | head -n 8 | sed 's/^/     /')
  [ "$printed" = "$ran" ] || { fail "'$command' does not give what the demo showed"; echo "$printed"; echo "--"; echo "$ran"; }
done < "$work/commands"

t send-keys -t demo Enter
wait_for "4. qvinst edits"
t send-keys -t demo Enter
wait_for "Perform fast entry"
t send-keys -t demo Enter
wait_for "Character left"
t send-keys -t demo Escape
wait_for "W to update QV.EXE"
t send-keys -t demo q
wait_for "EXIT=0"
for program in qvlex qvinst qvdict; do
  everything | sed -n '/^The demo folder stays/,$p' | grep -q "^  \.\./.*/$program" ||
    fail "the closing text does not name $program"
done
exit $((failures > 0))
