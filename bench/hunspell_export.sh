#!/usr/bin/env bash
# What `qvdict export hunspell` gives Hunspell's suggestions: hunspell -a's
# first suggestion on the misspellings of the suggestion benchmark
# (bench/suggest.sh: the real English misspellings of codespell against
# aspell's en_US words, every STEP-th, and the German slips made from
# wngerman's words), with the exported pair (TRY, KEY, REP, MAP) beside a
# plain pair of the same words (the .aff with SET and the same TRY alone),
# and qvdict suggest's own on the same dictionary. It prints top-1 and top-5
# for each, compared without regard to case.
#   QVDICT=path  the program (default build/bin/qvdict)
#   STEP=n       every n-th English pair (default 8, as bench/suggest.sh)
#   JOBS=n       hunspell runs side by side on parts of a set (default 4)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
step="${STEP:-8}"
jobs="${JOBS:-4}"
codespell_list=/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt
german=/usr/share/dict/ngerman

need=()
command -v aspell >/dev/null || need+=(aspell)
ls /usr/lib/aspell/en_US*.multi >/dev/null 2>&1 || need+=(aspell-en)
command -v hunspell >/dev/null || need+=(hunspell)
[ -f "$codespell_list" ] || need+=(codespell)
[ -f "$german" ] || need+=(wngerman)
command -v python3 >/dev/null || need+=(python3)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
pairs() { python3 "$top/bench/suggest_pairs.py" "$@"; }

# hunspell -a over the words, in parts side by side (it answers each line on
# its own), the answers in the words' order.
hunspell_answers() {
  local dict=$1 words=$2 out=$3 part
  rm -rf "$work/parts" && mkdir "$work/parts"
  split -n "l/$jobs" -d -a 3 "$words" "$work/parts/p"
  for part in "$work/parts"/p*; do
    hunspell -a -d "$dict" < "$part" > "$part.out" 2>/dev/null &
  done
  wait
  cat "$work/parts"/p*.out > "$out"
}

# One set: the dictionary exported, the plain pair beside it, the three
# scored.
run_set() {
  local name=$1 lex=$2 set=$3
  mkdir -p "$work/$name.exported" "$work/$name.plain"
  "$qvdict" export hunspell "$lex" "$work/$name.exported" "$name" > /dev/null
  cp "$work/$name.exported/$name.dic" "$work/$name.plain/$name.dic"
  grep -E '^(SET|TRY) ' "$work/$name.exported/$name.aff" > "$work/$name.plain/$name.aff"
  cut -f1 "$set" > "$work/$name.words"
  "$qvdict" suggest "$lex" < "$work/$name.words" > "$work/$name.qvdict" || true
  hunspell_answers "$work/$name.plain/$name" "$work/$name.words" "$work/$name.hplain"
  hunspell_answers "$work/$name.exported/$name" "$work/$name.words" "$work/$name.hexported"
  printf '  %-40s %8s %8s\n' "" "top-1 %" "top-5 %"
  read -r p1 p5 < <(pairs score "$set" "$work/$name.hplain" ispell)
  printf '  %-40s %8s %8s\n' "hunspell, plain pair (SET, TRY)" "$p1" "$p5"
  read -r e1 e5 < <(pairs score "$set" "$work/$name.hexported" ispell)
  printf '  %-40s %8s %8s\n' "hunspell, qvdict export hunspell" "$e1" "$e5"
  read -r q1 q5 < <(pairs score "$set" "$work/$name.qvdict" qvdict)
  printf '  %-40s %8s %8s\n' "qvdict suggest" "$q1" "$q5"
}

aspell -d en_US dump master | aspell -l en expand | tr ' ' '\n' | grep -v '^$' > "$work/en.txt"
"$qvdict" add "$work/en.lex" "$work/en.txt" > /dev/null
pairs codespell "$codespell_list" "$work/en.txt" "$step" > "$work/en.pairs"
echo "English: $(wc -l < "$work/en.pairs") misspellings from codespell, every ${step}th kept; $(wc -l < "$work/en.txt") words of aspell's en_US"
run_set en_US "$work/en.lex" "$work/en.pairs"

"$qvdict" add "$work/de.lex" "$german" > /dev/null
pairs made "$german" 300 > "$work/de.pairs"
echo "German: $(wc -l < "$work/de.pairs") slips made from the words of $(basename "$german")"
run_set de_DE "$work/de.lex" "$work/de.pairs"
