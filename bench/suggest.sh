#!/usr/bin/env bash
# The suggestion benchmark: qvdict suggest beside aspell -a and hunspell -a
# on real misspellings, then a German run.
#   English: the misspellings people made that Debian's codespell package
#     lists with a single correction, kept where the correction is a word of
#     aspell's en_US and the misspelling is not (every STEP-th pair, default
#     8); qvdict's dictionary holds the words of aspell's en_US
#     (`aspell -d en_US dump master | aspell -l en expand`), so all three
#     know the same words. aspell runs in its default mode ("normal").
#   German: the words of /usr/share/dict/ngerman (wngerman) as qvdict's
#     dictionary; slips made from every 300th word by the commonest kinds
#     (two letters swapped, one left out, one doubled, a neighbouring key of
#     the German keyboard, an umlaut without its dots); beside hunspell
#     -d de_DE (hunspell-de-de).
# Top-1 and top-5 compare without regard to case. Times are per word, start
# included, median and range over RUNS alternating rounds (default 5);
# hunspell, much the slowest, is timed on the first HUNSPELL_WORDS words
# (default 300) of each set in its rounds, and its accuracy taken from one
# run over the whole set.
#   QVDICT=path  the program (default build/bin/qvdict)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
runs="${RUNS:-5}"
step="${STEP:-8}"
hunspell_words="${HUNSPELL_WORDS:-300}"
codespell_list=/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt
german=/usr/share/dict/ngerman

need=()
command -v aspell >/dev/null || need+=(aspell)
ls /usr/lib/aspell/en_US*.multi >/dev/null 2>&1 || need+=(aspell-en)
command -v hunspell >/dev/null || need+=(hunspell)
[ -f /usr/share/hunspell/en_US.dic ] || need+=(hunspell-en-us)
[ -f /usr/share/hunspell/de_DE.dic ] || need+=(hunspell-de-de)
[ -f "$codespell_list" ] || need+=(codespell)
[ -f "$german" ] || need+=(wngerman)
[ -f /usr/share/dict/american-english-insane ] || need+=(wamerican-insane)
command -v python3 >/dev/null || need+=(python3)
command -v bc >/dev/null || need+=(bc)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# qvdict's suggestion indexes go to a cache folder of the benchmark's own.
export XDG_CACHE_HOME="$work/cache"
pairs() { python3 "$top/bench/suggest_pairs.py" "$@"; }

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$out" 2>/dev/null || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
# Median and range of the numbers on standard input, in milliseconds per word.
per_word() {
  sort -g | awk -v n="$1" '{ v[NR] = $1 * 1000 / n } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%.3f  (%.3f - %.3f)", m, v[1], v[NR] }'
}

# One set: qvdict's dictionary, the pairs, the peers' options.
run_set() {
  local name=$1 lex=$2 set=$3 aspell_dict=$4 hunspell_dict=$5
  cut -f1 "$set" > "$work/$name.words"
  head -n "$hunspell_words" "$work/$name.words" > "$work/$name.few"
  local n few
  n=$(wc -l < "$work/$name.words")
  few=$(wc -l < "$work/$name.few")
  : > "$work/$name.t.qvdict"; : > "$work/$name.t.aspell"; : > "$work/$name.t.hunspell"
  for _ in $(seq "$runs"); do
    out=$work/$name.qvdict seconds sh -c "'$qvdict' suggest '$lex' < '$work/$name.words'" >> "$work/$name.t.qvdict"
    if [ -n "$aspell_dict" ]; then
      out=$work/$name.aspell seconds sh -c "aspell -a -d $aspell_dict < '$work/$name.words'" >> "$work/$name.t.aspell"
    fi
    out=/dev/null seconds sh -c "hunspell -a -d $hunspell_dict < '$work/$name.few'" >> "$work/$name.t.hunspell"
  done
  hunspell -a -d "$hunspell_dict" < "$work/$name.words" > "$work/$name.hunspell" 2>/dev/null || true
  printf '  %-22s %8s %8s  %s\n' "" "top-1 %" "top-5 %" "ms a word: median (range)"
  read -r q1 q5 < <(pairs score "$set" "$work/$name.qvdict" qvdict)
  printf '  %-22s %8s %8s  %s\n' "qvdict suggest" "$q1" "$q5" "$(per_word "$n" < "$work/$name.t.qvdict")"
  if [ -n "$aspell_dict" ]; then
    read -r a1 a5 < <(pairs score "$set" "$work/$name.aspell" ispell)
    printf '  %-22s %8s %8s  %s\n' "aspell -a" "$a1" "$a5" "$(per_word "$n" < "$work/$name.t.aspell")"
  fi
  read -r h1 h5 < <(pairs score "$set" "$work/$name.hunspell" ispell)
  printf '  %-22s %8s %8s  %s (%s words)\n' "hunspell -a" "$h1" "$h5" "$(per_word "$few" < "$work/$name.t.hunspell")" "$few"
}

# English.
aspell -d en_US dump master | aspell -l en expand | tr ' ' '\n' | grep -v '^$' > "$work/en.txt"
"$qvdict" add "$work/en.lex" "$work/en.txt" > /dev/null
pairs codespell "$codespell_list" "$work/en.txt" "$step" > "$work/en.pairs"
start=$(date +%s.%N); "$qvdict" suggest "$work/en.lex" nothingnear > /dev/null || true; end=$(date +%s.%N)
echo "English: $(wc -l < "$work/en.pairs") misspellings from codespell, every ${step}th kept; dictionary of $(wc -l < "$work/en.txt") words ($(stat -c %s "$work/en.lex") bytes); $runs alternating rounds"
echo "  qvdict suggest of one word, the index built at start included: $(echo "($end - $start) * 1000" | bc -l | xargs printf '%.0f') ms"
run_set en "$work/en.lex" "$work/en.pairs" en_US en_US

# One word on a 650k-word dictionary, the whole process timed: qvdict
# suggest with its index cached, qvdict suggest with the cache emptied
# before each start (a dictionary's first run), aspell -a with a master of
# the same words; rounds taken in turn.
insane=/usr/share/dict/american-english-insane
"$qvdict" add "$work/insane.lex" "$insane" > /dev/null
LC_ALL=C grep -E "^[A-Za-z']+$" "$insane" | aspell --lang=en create master "$work/insane.rws" 2>/dev/null
echo recieve > "$work/one.txt"
: > "$work/t1.cached"; : > "$work/t1.cold"; : > "$work/t1.aspell"
"$qvdict" suggest "$work/insane.lex" recieve > /dev/null || true
for _ in $(seq "$runs"); do
  # Each through a shell, as aspell is started.
  out=/dev/null seconds sh -c "'$qvdict' suggest '$work/insane.lex' < '$work/one.txt'" >> "$work/t1.cached"
  rm -rf "$XDG_CACHE_HOME"
  out=/dev/null seconds sh -c "'$qvdict' suggest '$work/insane.lex' < '$work/one.txt'" >> "$work/t1.cold"
  out=/dev/null seconds sh -c "aspell -a --lang=en --master='$work/insane.rws' < '$work/one.txt'" >> "$work/t1.aspell"
done
echo "One word (recieve) on $(wc -l < "$insane") words of $(basename "$insane"), ms a run: median (range), $runs rounds"
printf '  %-34s %s\n' "qvdict suggest, index cached" "$(per_word 1 < "$work/t1.cached")"
printf '  %-34s %s\n' "qvdict suggest, first run" "$(per_word 1 < "$work/t1.cold")"
printf '  %-34s %s\n' "aspell -a (same words)" "$(per_word 1 < "$work/t1.aspell")"
if [ -z "${NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
  count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" < "$work/one.txt" 2>&1 >/dev/null |
    awk '/Collected/ { print $NF }'; }
  printf '  instructions (callgrind): qvdict cached %s, aspell %s\n' "$(count "$qvdict" suggest "$work/insane.lex")" \
    "$(count aspell -a --lang=en --master="$work/insane.rws")"
fi

# German.
"$qvdict" add "$work/de.lex" "$german" > /dev/null
pairs made "$german" 300 > "$work/de.pairs"
echo "German: $(wc -l < "$work/de.pairs") slips made from the words of $(basename "$german"); $runs alternating rounds"
run_set de "$work/de.lex" "$work/de.pairs" "" de_DE
