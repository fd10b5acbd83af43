# Sourced by the tests on a real terminal: skips (exit 77) where tmux is
# missing, else gives a tmux server of the test's own (t ARGS...) and a
# scratch folder ($work), both gone at exit, and a failure counter (fail TEXT).
# Set tmux_name before sourcing; it names the server's socket.
command -v tmux >/dev/null 2>&1 || { echo "tmux not found: skipped"; exit 77; }
work=$(mktemp -d)
socket="qv-$tmux_name-$$"
t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT INT TERM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
