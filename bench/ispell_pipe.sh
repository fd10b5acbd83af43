#!/usr/bin/env bash
# The ispell pipe benchmark: how soon the banner comes on a 650,000-word
# dictionary, and how soon a line of ten correct words is answered, for
# qvdict -a beside aspell -a and hunspell -a. RUNS rounds (default 11), in
# which the programs take turns; each round starts each program once, reads
# its banner and sends it 200 lines of ten words one after the other, words
# of Debian's american-english that all three hold, different on each line.
# Each start first sends a misspelt word (recieve) as soon as the banner is
# there: the time from the start to its answer is the first misspelt answer.
# qvdict runs with a cache folder of its own: "qvdict -a" with its index
# cached (a run before the rounds made it), "qvdict -a (no cache)" with the
# cache emptied before each start (the first run of a dictionary).
#   QVDICT=path  the program (default build/bin/qvdict)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
runs="${RUNS:-11}"
list=/usr/share/dict/american-english-insane

# The benchmark's own prerequisites: the word list, the two peers with their
# English dictionaries, python3 for the timing.
need=()
[ -f "$list" ] || need+=(wamerican-insane)
command -v aspell >/dev/null || need+=(aspell)
ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
command -v hunspell >/dev/null || need+=(hunspell)
[ -f /usr/share/hunspell/en_US.dic ] || need+=(hunspell-en-us)
command -v python3 >/dev/null || need+=(python3)
[ -f /usr/share/dict/american-english ] || need+=(wamerican)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" FIRST_MISSPELT=recieve
"$qvdict" add "$work/insane.lex" "$list" > /dev/null
words=$("$qvdict" stats "$work/insane.lex" | awk '/[Ww]ords/ { print $NF; exit }')
# aspell's own master of the same words (what it refuses is left out).
aspell_dict=()
if LC_ALL=C grep -E "^[A-Za-z']+$" "$list" | aspell --lang=en create master "$work/insane.rws" 2>/dev/null; then
  aspell_dict=(--master="$work/insane.rws")
fi

# Ten correct words a line: small-letter words of the plain list that none
# of the three flags, drawn at random (the same draw every time).
LC_ALL=C grep -E '^[a-z]{3,}$' /usr/share/dict/american-english > "$work/plain.txt"
flagged() { cat "$work/plain.txt" | "$@" 2>/dev/null; }
{ flagged aspell list --lang=en; flagged hunspell -l -d en_US; flagged "$qvdict" -l -d "$work/insane.lex"; } | sort -u > "$work/flagged.txt"
LC_ALL=C comm -23 <(sort -u "$work/plain.txt") "$work/flagged.txt" | shuf -n 2000 --random-source=<(yes) |
  paste -d ' ' - - - - - - - - - - > "$work/lines.txt"
export LINES_FILE="$work/lines.txt"
sent=$(wc -l < "$work/lines.txt")

declare -A banner line first
names=("qvdict -a" "qvdict -a (no cache)" "aspell -a (en)" "hunspell -a (en_US)")
[ ${#aspell_dict[@]} -gt 0 ] && names+=("aspell -a (same words)")
run() {
  case "$1" in
    "qvdict -a") python3 "$top/bench/pipe_latency.py" "$qvdict" -a -d "$work/insane.lex" -p "$work/p.words" ;;
    "qvdict -a (no cache)") rm -rf "$XDG_CACHE_HOME"
      python3 "$top/bench/pipe_latency.py" "$qvdict" -a -d "$work/insane.lex" -p "$work/p.words" ;;
    "aspell -a (en)") python3 "$top/bench/pipe_latency.py" aspell -a --lang=en --home-dir="$work" ;;
    "aspell -a (same words)") python3 "$top/bench/pipe_latency.py" aspell -a --lang=en "${aspell_dict[@]}" --home-dir="$work" ;;
    "hunspell -a (en_US)") HOME="$work" python3 "$top/bench/pipe_latency.py" hunspell -a -d en_US ;;
  esac
}
echo recieve | "$qvdict" -a -d "$work/insane.lex" -p "$work/p.words" > /dev/null  # the cache made
for _ in $(seq "$runs"); do
  for n in "${names[@]}"; do
    read -r b l f < <(run "$n")
    banner[$n]+="$b"$'\n'
    line[$n]+="$l"$'\n'
    first[$n]+="$f"$'\n'
  done
  # The no-cache runs leave the cache made for the next round's cached run.
done
# Median and range, in milliseconds (scale 1000) or microseconds (1e6).
summary() {
  sort -g | awk -v s="$1" 'NF { v[++n] = $1 * s } END { m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2;
    printf "%8.1f  (%.1f - %.1f)", m, v[1], v[n] }'
}
echo "qvdict dictionary: $words words from $(basename "$list"); $runs rounds, $sent lines each"
printf '%-26s %-28s %-28s %s\n' "" "banner, ms" "first misspelt answer, ms" "line of ten correct words, us"
for n in "${names[@]}"; do
  printf '%-26s %-28s %-28s %s\n' "$n" "$(printf '%s' "${banner[$n]}" | summary 1000)" \
    "$(printf '%s' "${first[$n]}" | summary 1000)" "$(printf '%s' "${line[$n]}" | summary 1000000)"
done
# The work before the first answer, in instructions (all threads together),
# which does not depend on how busy the machine is: qvdict's start with its
# check (-l on no text: the same start without the suggestion index; the
# bytes known sound by the cache), the peers' start to their banner; then
# the whole run on one misspelt word, qvdict with its index cached, beside
# aspell with a master of the same words. NO_CALLGRIND=1 skips it.
if [ -z "${NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
  echo recieve > "$work/one.txt"
  count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" < "${COUNT_INPUT:-/dev/null}" 2>&1 >/dev/null |
    awk '/Collected/ { print $NF }'; }
  echo "instructions to the first answer (callgrind):"
  printf '  %-24s %s\n' "qvdict" "$(count "$qvdict" -l -d "$work/insane.lex" -p "$work/p.words")"
  printf '  %-24s %s\n' "aspell -a (en)" "$(HOME=$work count aspell -a --lang=en --home-dir="$work")"
  printf '  %-24s %s\n' "hunspell -a (en_US)" "$(HOME=$work count hunspell -a -d en_US)"
  echo "instructions of a run on one misspelt word (callgrind):"
  printf '  %-24s %s\n' "qvdict -a (cached)" "$(COUNT_INPUT=$work/one.txt count "$qvdict" -a -d "$work/insane.lex" -p "$work/p.words")"
  if [ ${#aspell_dict[@]} -gt 0 ]; then
    printf '  %-24s %s\n' "aspell -a (same words)" \
      "$(HOME=$work COUNT_INPUT=$work/one.txt count aspell -a --lang=en "${aspell_dict[@]}" --home-dir="$work")"
  fi
fi
