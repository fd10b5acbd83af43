#!/usr/bin/env bash
# The dictionary maintenance benchmark: a real word list (Debian's
# wamerican-huge, the words of lower-case ASCII letters and apostrophes, with
# CR LF line ends) added into an empty dictionary by a headless qvlex run,
# beside `LC_ALL=C sort -u` (one thread and the default) and `aspell create
# master` on the same list. The runs take turns, so that the machine's swings
# fall on all of them alike; each figure is the median and the range of its
# runs. Where valgrind is there, the instruction counts of qvlex and of both
# sorts follow (callgrind; the same on any machine of the kind).
#   QVLEX=path   the program to measure (default build/bin/qvlex)
#   RUNS=n       runs of each (default 15, at least 11)
#   NO_CALLGRIND=1  skip the instruction counts
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvlex="$(realpath "${QVLEX:-$top/build/bin/qvlex}")"
runs="${RUNS:-15}"
[ "$runs" -ge 11 ] || { echo "RUNS must be at least 11"; exit 1; }
list=/usr/share/dict/american-english-huge

need=()
[ -f "$list" ] || need+=(wamerican-huge)
command -v aspell >/dev/null || need+=(aspell)
[ -d /usr/lib/aspell ] && ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
[ -x /usr/bin/time ] || need+=(time)
command -v bc >/dev/null || need+=(bc)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvlex" ] || { echo "no program at $qvlex (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"  # qvdict's index cache, the benchmark's own
LC_ALL=C grep -E "^[a-z']+\$" "$list" | sed 's/$/\r/' > "$work/words.txt"
LC_ALL=C grep -E "^[a-z']+\$" "$list" > "$work/plain.txt"
words=$(wc -l < "$work/words.txt")
bytes=$(wc -c < "$work/words.txt")

now() { date +%s.%N; }

qvlex_prepare() {
  rm -rf "$work/run" && mkdir "$work/run" && cp "$work/words.txt" "$work/run/QV_AUX.DIC"
}
qvlex_run() {
  # The default form (Enter four times), then Y: the source is not there yet.
  (cd "$work/run" && printf '\r\r\r\rY\r' | "$qvlex" > "$work/qvlex.screen" 2>/dev/null)
}
sort1_run() { LC_ALL=C sort -u --parallel=1 "$work/words.txt" > "$work/sorted.txt"; }
sort_run() { LC_ALL=C sort -u "$work/words.txt" > "$work/sorted.txt"; }
aspell_run() {
  rm -f "$work/en.rws"
  aspell --lang=en create master "$work/en.rws" < "$work/plain.txt"
}

# One timed run of $1 (after its preparation $2, outside the timing).
timed() {
  [ -n "${2:-}" ] && "$2"
  local start end
  start=$(now)
  "$1"
  end=$(now)
  echo "$end - $start" | bc -l
}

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
  start=$(now)
  "${t[@]}" send-keys -t bench Y Enter
  until [ -e "$dir/.done" ]; do sleep 0.002; done
  end=$(now)
  "${t[@]}" capture-pane -p -t bench | grep -q "written with" || echo "terminal run failed" >&2
  "${t[@]}" kill-server >/dev/null 2>&1 || true
  echo "$end - $start" | bc -l
}

t_qvlex=() t_sort1=() t_sort=() t_aspell=() t_tmux=() ratio1=() ratio=()
for _ in $(seq "$runs"); do
  q=$(timed qvlex_run qvlex_prepare)
  s1=$(timed sort1_run)
  s=$(timed sort_run)
  t_qvlex+=("$q") t_sort1+=("$s1") t_sort+=("$s")
  ratio1+=("$(echo "$q / $s1" | bc -l)") ratio+=("$(echo "$q / $s" | bc -l)")
  t_aspell+=("$(timed aspell_run)")
  if command -v tmux >/dev/null; then t_tmux+=("$(tmux_run)"); fi
done

# "median min max" of the numbers given.
stats() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f", m, v[1], v[NR] }'
}
row() {  # label, then the numbers
  local label=$1; shift
  read -r med lo hi <<< "$(stats "$@")"
  printf '%-32s %8s %8s %8s\n' "$label" "$med" "$lo" "$hi"
}

if ! grep -q "written with" "$work/qvlex.screen"; then
  echo "qvlex did not write the dictionary; its final screen:"
  cat "$work/qvlex.screen"
  exit 1
fi
written=$(grep -ao "written with [0-9]* words" "$work/qvlex.screen" | head -1)
peak_kb=$( (qvlex_prepare && cd "$work/run" && printf '\r\r\r\rY\r' | /usr/bin/time -f '%M' "$qvlex" >/dev/null) 2>&1 | tail -1)
size_lex=$(wc -c < "$work/run/QV_MAIN.LEX")
sort_run
size_sort=$(wc -c < "$work/sorted.txt")
size_aspell=$(wc -c < "$work/en.rws")

echo "Workload: $words words ($bytes bytes, CR LF) of $(basename "$list"), lower-case ASCII and apostrophes"
echo "qvlex: dictionary $size_lex bytes, $written, peak memory $peak_kb KB"
echo "sort -u: $size_sort bytes; aspell: $size_aspell bytes"
echo "$runs runs of each, taking turns; seconds:"
printf '%-32s %8s %8s %8s\n' "" "median" "min" "max"
row "qvlex add run (headless)" "${t_qvlex[@]}"
row "LC_ALL=C sort -u --parallel=1" "${t_sort1[@]}"
row "LC_ALL=C sort -u" "${t_sort[@]}"
row "aspell create master" "${t_aspell[@]}"
[ ${#t_tmux[@]} -gt 0 ] && row "qvlex add run (tmux)" "${t_tmux[@]}"
echo "ratios of the runs taken in turn:"
row "qvlex / sort -u --parallel=1" "${ratio1[@]}"
row "qvlex / sort -u" "${ratio[@]}"
median() { stats "$@" | awk '{ print $1 }'; }
printf 'ratio of the medians: qvlex / sort -u --parallel=1 %.2f, qvlex / sort -u %.2f\n' \
  "$(echo "$(median "${t_qvlex[@]}") / $(median "${t_sort1[@]}")" | bc -l)" \
  "$(echo "$(median "${t_qvlex[@]}") / $(median "${t_sort[@]}")" | bc -l)"

if [ -z "${NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
  count() {  # instructions of the command given (the qvlex run when none)
    local log="$work/callgrind.log"
    if [ $# -eq 0 ]; then
      qvlex_prepare
      (cd "$work/run" && printf '\r\r\r\rY\r' | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$qvlex" \
        > /dev/null 2> "$log")
    else
      LC_ALL=C valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" > /dev/null 2> "$log"
    fi
    grep -o 'Collected : [0-9]*' "$log" | awk '{ print $3 }'
  }
  i_qvlex=$(count)
  i_sort1=$(count sort -u --parallel=1 "$work/words.txt")
  i_sort=$(count sort -u "$work/words.txt")
  echo "instructions (callgrind):"
  printf '%-32s %14s\n' "qvlex add run (headless)" "$i_qvlex"
  printf '%-32s %14s\n' "LC_ALL=C sort -u --parallel=1" "$i_sort1"
  printf '%-32s %14s\n' "LC_ALL=C sort -u" "$i_sort"
  printf 'qvlex / sort -u --parallel=1: %.2f, qvlex / sort -u: %.2f\n' \
    "$(echo "$i_qvlex / $i_sort1" | bc -l)" "$(echo "$i_qvlex / $i_sort" | bc -l)"
fi
