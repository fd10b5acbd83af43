# Sourced by the tests on a real terminal: skips (exit 77) where tmux is
# missing, else gives a tmux server of the test's own (t ARGS...) and a
# scratch folder ($work), both gone at exit, a failure counter (fail TEXT),
# and a wait for a check to hold (within_5s COMMAND...).
# Set tmux_name before sourcing; it names the server's socket.
command -v tmux >/dev/null 2>&1 || { echo "tmux not found: skipped"; exit 77; }
work=$(mktemp -d)
socket="qv-$tmux_name-$$"
t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT INT TERM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# within_5s COMMAND...: true once the command succeeds, tried every 0.1 s for
# up to 5 s; false when it never did.
within_5s() {
  tries=0
  while [ $tries -lt 50 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}
# A session that holds the server for the whole test: without it the server
# exits whenever the test's last session ends, and a session started just
# then can meet it going ("server exited unexpectedly").
t new-session -d -s holder -x 80 -y 24 "sleep 3600" || { echo "tmux cannot start a server"; exit 1; }
