#!/usr/bin/env bash
# The dictionary maintenance benchmark: a real word list (Debian's
# wamerican-huge, lower-case ASCII words only) added into an empty dictionary
# by a headless qvlex run, beside `LC_ALL=C sort -u` and `aspell create master`
# on the same list. Prints the times, qvlex's peak memory and the output sizes.
#   QVLEX=path   the program to measure (default build/bin/qvlex)
#   RUNS=n       best of n runs each (default 3)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvlex="$(realpath "${QVLEX:-$top/build/bin/qvlex}")"
runs="${RUNS:-3}"
list=/usr/share/dict/american-english-huge

need=()
[ -f "$list" ] || need+=(wamerican-huge)
command -v aspell >/dev/null || need+=(aspell)
[ -d /usr/lib/aspell ] && ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing ${need[*]} ..."
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  else
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  fi
fi
[ -x "$qvlex" ] || { echo "no program at $qvlex (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
LC_ALL=C grep -E '^[a-z]+$' "$list" > "$work/words.txt"
words=$(wc -l < "$work/words.txt")
bytes=$(wc -c < "$work/words.txt")

# Seconds of the fastest of the runs; the command's own output goes to a file.
# A function named in $prepare runs before each run, outside the timing.
best() {
  local out=$1; shift
  local best_time=""
  for _ in $(seq "$runs"); do
    local start end t
    if [ -n "${prepare:-}" ]; then "$prepare"; fi
    start=$(date +%s.%N)
    "$@" > "$out" 2>/dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best_time" ] || (( $(echo "$t < $best_time" | bc -l) )); then best_time=$t; fi
  done
  printf '%.3f' "$best_time"
}

qvlex_prepare() {
  rm -rf "$work/run" && mkdir "$work/run" && cp "$work/words.txt" "$work/run/QV_AUX.DIC"
}
qvlex_run() {
  # The default form (Enter four times), then Y: the source is not there yet.
  (cd "$work/run" && printf '\r\r\r\rY\r' | "$qvlex")
}
aspell_prepare() { rm -f "$work/en.rws"; }
aspell_run() {
  aspell --lang=en create master "$work/en.rws" < "$work/words.txt"
}

t_qvlex=$(prepare=qvlex_prepare best "$work/qvlex.screen" qvlex_run)
peak_kb=$( (cd "$work/run" && rm -f QV_MAIN.* && printf '\r\r\r\rY\r' | /usr/bin/time -f '%M' "$qvlex" >/dev/null) 2>&1 | tail -1)
t_sort=$(LC_ALL=C best "$work/sorted.txt" sort -u "$work/words.txt")
t_aspell=$(prepare=aspell_prepare best /dev/null aspell_run)

# The same run on a terminal (tmux): from the Y answer to the program's end.
tmux_run() {
  local dir="$work/tty" socket="qv-bench-$$"
  local t=(tmux -L "$socket" -f /dev/null)
  rm -rf "$dir" && mkdir "$dir" && cp "$work/words.txt" "$dir/QV_AUX.DIC"
  "${t[@]}" new-session -d -s bench -x 80 -y 25 "cd '$dir' && '$qvlex'; touch '$dir/.done'; sleep 30"
  until "${t[@]}" capture-pane -p -t bench | grep -q "Change File"; do sleep 0.01; done
  "${t[@]}" send-keys -t bench Enter Enter Enter Enter
  until "${t[@]}" capture-pane -p -t bench | grep -q "is this ok"; do sleep 0.01; done
  local start end
  start=$(date +%s.%N)
  "${t[@]}" send-keys -t bench Y Enter
  until [ -e "$dir/.done" ]; do sleep 0.002; done
  end=$(date +%s.%N)
  "${t[@]}" capture-pane -p -t bench | grep -q "written with $words words" || echo "terminal run failed" >&2
  "${t[@]}" kill-server >/dev/null 2>&1 || true
  echo "$end - $start" | bc -l
}
t_tmux=""
if command -v tmux >/dev/null; then
  for _ in $(seq "$runs"); do
    t=$(tmux_run)
    if [ -z "$t_tmux" ] || (( $(echo "$t < $t_tmux" | bc -l) )); then t_tmux=$t; fi
  done
  t_tmux=$(printf '%.3f' "$t_tmux")
fi

if ! grep -q "written with $words words" "$work/qvlex.screen"; then
  echo "qvlex did not write all $words words; its final screen:"
  cat "$work/qvlex.screen"
  exit 1
fi
size_lex=$(wc -c < "$work/run/QV_MAIN.LEX")
size_sort=$(wc -c < "$work/sorted.txt")
size_aspell=$(wc -c < "$work/en.rws")

echo "Workload: $words words ($bytes bytes) of $(basename "$list"), lower-case ASCII only"
echo "Best of $runs runs each."
printf '%-28s %10s %14s %12s\n' "" "seconds" "output bytes" "peak memory"
printf '%-28s %10s %14s %12s\n' "qvlex add run (headless)" "$t_qvlex" "$size_lex" "${peak_kb} KB"
printf '%-28s %10s %14s %12s\n' "LC_ALL=C sort -u" "$t_sort" "$size_sort" ""
printf '%-28s %10s %14s %12s\n' "aspell create master" "$t_aspell" "$size_aspell" ""
[ -n "$t_tmux" ] && printf '%-28s %10s\n' "qvlex add run (tmux)" "$t_tmux"
printf 'qvlex / sort -u: %.2f\n' "$(echo "$t_qvlex / $t_sort" | bc -l)"
[ -n "$t_tmux" ] && printf 'terminal / headless: %.2f\n' "$(echo "$t_tmux / $t_qvlex" | bc -l)"
true
