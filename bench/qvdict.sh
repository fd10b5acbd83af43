#!/usr/bin/env bash
# The qvdict benchmark: each job beside the tool a user would otherwise pick
# for it, over RUNS rounds in which the two take turns (so that a busy moment
# of the machine falls on both alike). For each it prints the median and the
# range (lowest-highest) of the seconds of each, and the median and range of
# the ratio qvdict / the other over the rounds; then, where valgrind is
# there, the instructions of one run of each (callgrind, all threads).
#   add     word lists into a new dictionary (a file written in the same
#           folder): the 100k, 340k and 650k lists of wamerican, wamerican-huge
#           and wamerican-insane, a 3M list made from the last, and the German
#           UTF-8 list of wngerman; beside LC_ALL=C sort -u LIST -o FILE
#   add10k  10,000 words (every 65th of the 650k list) into a new dictionary,
#           in an empty folder and in a folder of 5,000 other files; beside
#           LC_ALL=C sort -u LIST -o FILE in the same folder
#   add1k   1,000 words into the 650k dictionary; beside LC_ALL=C sort -u of
#           the 1,000 then sort -m -u with the sorted big list
#   check   texts of 10 MB and 50 MB (the licences and copyright files under
#           /usr/share, repeated) against the dictionary of the huge list;
#           beside aspell list with a master dictionary of the same words;
#           peak memory of both
#   lookup  one word, one process each, 50 processes a round; beside look
#   list    the 650k dictionary; beside cat of the sorted list
#   QVDICT=path   the program (default build/bin/qvdict)
#   RUNS=n        rounds (default 9)
#   NO_CALLGRIND=1  no instruction counts
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
runs="${RUNS:-9}"
dict=/usr/share/dict

need=()
[ -f "$dict/american-english" ] || need+=(wamerican)
[ -f "$dict/american-english-huge" ] || need+=(wamerican-huge)
[ -f "$dict/american-english-insane" ] || need+=(wamerican-insane)
[ -f "$dict/ngerman" ] || need+=(wngerman)
command -v aspell >/dev/null || need+=(aspell)
ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
command -v bc >/dev/null || need+=(bc)
command -v file >/dev/null || need+=(file)
command -v look >/dev/null || need+=(bsdextrautils)
[ -x /usr/bin/time ] || need+=(time)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"  # qvdict's index cache, the benchmark's own
mkdir -p "$work/out"
cp "$dict/american-english" "$work/100k.txt"
cp "$dict/american-english-huge" "$work/340k.txt"
cp "$dict/american-english-insane" "$work/650k.txt"
cp "$dict/ngerman" "$work/ngerman.txt"
# 3M: each word of the 650k list five ways, in an order of no use to a sort.
awk 'BEGIN { srand(7) } { split($0 "|" $0 "q|" $0 "zz|x" $0 "|" $0 "kk", w, "|")
  for (i = 1; i <= 5 && n < 3000000; i++) { print rand() "\t" w[i]; n++ } }' "$work/650k.txt" |
  LC_ALL=C sort -k1,1 | cut -f2- > "$work/3M.txt"

now() { date +%s%N; }
# Seconds of one run of the command given.
seconds() {
  local start end
  start=$(now)
  "$@" > /dev/null 2>&1 || true
  end=$(now)
  echo "($end - $start) / 1000000000" | bc -l
}
# "median min max" of the numbers on standard input.
stats() {
  sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.4f %.4f %.4f", m, v[1], v[NR] }'
}
shown() { read -r m lo hi <<< "$1"; printf '%s (%s-%s)' "$m" "$lo" "$hi"; }

# One job: its label, the qvdict run, the other run, each a function; before
# each run of either the preparation $PREP (outside the timing) when set.
compare() {
  local label=$1 ours=$2 theirs=$3 a b ta=() tb=() r=()
  for _ in $(seq "$runs"); do
    [ -n "${PREP:-}" ] && "$PREP"
    a=$(seconds "$ours")
    [ -n "${PREP:-}" ] && "$PREP"
    b=$(seconds "$theirs")
    ta+=("$a") tb+=("$b") r+=("$(echo "$a / $b" | bc -l)")
  done
  printf '%-34s qvdict %s s   %s %s s   ratio %s\n' "$label" \
    "$(shown "$(printf '%s\n' "${ta[@]}" | stats)")" "$4" \
    "$(shown "$(printf '%s\n' "${tb[@]}" | stats)")" "$(shown "$(printf '%s\n' "${r[@]}" | stats)")"
}
# Instructions of one run of the command given (all threads).
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | grep -o 'Collected : [0-9]*' |
    awk '{ print $3 }'
}
counts=()
count() {  # label, qvdict command, other command (strings)
  [ -n "${NO_CALLGRIND:-}" ] || ! command -v valgrind >/dev/null && return 0
  local label=$1 a b
  [ -n "${PREP:-}" ] && "$PREP"
  a=$(bash -c "$2" | tail -1 || true)
  [ -n "${PREP:-}" ] && "$PREP"
  b=$(bash -c "$3" | tail -1 || true)
  counts+=("$(printf '%-34s qvdict %13s   other %13s   ratio %.2f' "$label" "$a" "$b" "$(echo "$a / $b" | bc -l)")")
}
export -f instructions

echo "qvdict benchmark: $runs alternating rounds; seconds as median (lowest-highest); $(nproc) cores"
echo
echo "add into a new dictionary, beside LC_ALL=C sort -u LIST -o FILE:"
clean_add() { rm -f "$work/out/"*; }
for list in 100k 340k 650k 3M ngerman; do
  words=$(wc -l < "$work/$list.txt")
  eval "ours_$list() { '$qvdict' add '$work/out/d.lex' '$work/$list.txt'; }"
  eval "theirs_$list() { LC_ALL=C sort -u '$work/$list.txt' -o '$work/out/sorted.txt'; }"
  PREP=clean_add compare "  $list ($words lines)" "ours_$list" "theirs_$list" "sort -u"
  PREP=clean_add count "add $list" "instructions '$qvdict' add '$work/out/d.lex' '$work/$list.txt'" \
    "LC_ALL=C instructions sort -u '$work/$list.txt' -o '$work/out/sorted.txt'"
done
rm -f "$work/out/"*
/usr/bin/time -f '%M' "$qvdict" add "$work/out/d.lex" "$work/3M.txt" > /dev/null 2> "$work/peak"
echo "  peak memory of the 3M add: $(tail -1 "$work/peak") KB"

echo
echo "add of 10,000 words into a new dictionary, beside LC_ALL=C sort -u LIST -o FILE in the same folder:"
awk 'NR % 65 == 0' "$work/650k.txt" | head -10000 > "$work/10k.txt"
mkdir -p "$work/big"
for i in $(seq 5000); do : > "$work/big/file$i.txt"; done
for where in out big; do
  eval "clean_$where() { rm -f '$work/$where/d.lex' '$work/$where/d.bak' '$work/$where/sorted.txt'; }"
  eval "ours_10k_$where() { '$qvdict' add '$work/$where/d.lex' '$work/10k.txt'; }"
  eval "theirs_10k_$where() { LC_ALL=C sort -u '$work/10k.txt' -o '$work/$where/sorted.txt'; }"
  label="  10k, empty folder"
  [ "$where" = big ] && label="  10k, folder of 5,000 files"
  PREP="clean_$where" compare "$label" "ours_10k_$where" "theirs_10k_$where" "sort -u"
  PREP="clean_$where" count "add 10k ($where)" "instructions '$qvdict' add '$work/$where/d.lex' '$work/10k.txt'" \
    "LC_ALL=C instructions sort -u '$work/10k.txt' -o '$work/$where/sorted.txt'"
done

echo
echo "add 1,000 words to the 650k dictionary, beside sort -u of them and sort -m -u with the sorted big list:"
rm -f "$work/out/"*
"$qvdict" add "$work/big.lex" "$work/650k.txt" > /dev/null
LC_ALL=C sort -u "$work/650k.txt" > "$work/650k.sorted"
awk 'NR % 356 == 0' "$work/ngerman.txt" | head -1000 > "$work/1k.txt"
fresh_big() { cp "$work/big.lex" "$work/out/d.lex"; rm -f "$work/out/d.BAK"; }
ours_1k() { "$qvdict" add "$work/out/d.lex" "$work/1k.txt"; }
theirs_1k() { LC_ALL=C sort -u "$work/1k.txt" -o "$work/out/1k.sorted" &&
  LC_ALL=C sort -m -u "$work/650k.sorted" "$work/out/1k.sorted" -o "$work/out/merged.txt"; }
PREP=fresh_big compare "  1,000 into 650k" ours_1k theirs_1k "sort -m"
PREP=fresh_big count "add 1,000 into 650k" "instructions '$qvdict' add '$work/out/d.lex' '$work/1k.txt'" \
  "export LC_ALL=C; a=\$(instructions sort -u '$work/1k.txt' -o '$work/out/1k.sorted'); b=\$(instructions sort -m -u '$work/650k.sorted' '$work/out/1k.sorted' -o '$work/out/merged.txt'); echo \$((a + b))"

echo
echo "check, beside aspell list (a master dictionary of the same words):"
: > "$work/licences.txt"
for f in /usr/share/common-licenses/* /usr/share/doc/*/copyright; do
  [ -f "$f" ] && file -b --mime-type "$f" 2>/dev/null | grep -q '^text/' && cat "$f" >> "$work/licences.txt" || true
  [ "$(stat -c %s "$work/licences.txt")" -gt 10000000 ] && break
done
while [ "$(stat -c %s "$work/licences.txt")" -lt 10000000 ]; do
  cat "$work/licences.txt" "$work/licences.txt" > "$work/t2" && mv "$work/t2" "$work/licences.txt"
done
head -c 10000000 "$work/licences.txt" > "$work/10MB.txt"
for _ in 1 2 3 4 5; do cat "$work/10MB.txt"; done > "$work/50MB.txt"
LC_ALL=C grep -E '^[a-z]+$' "$work/340k.txt" > "$work/plain.txt"
"$qvdict" add "$work/en.lex" "$work/plain.txt" > /dev/null
aspell --lang=en create master "$work/en.rws" < "$work/plain.txt"
for size in 10MB 50MB; do
  eval "ours_$size() { '$qvdict' check '$work/en.lex' '$work/$size.txt'; }"
  eval "theirs_$size() { aspell --lang=en --master='$work/en.rws' list < '$work/$size.txt'; }"
  PREP= compare "  $size" "ours_$size" "theirs_$size" "aspell"
  ours_peak=$( { /usr/bin/time -f '%M' "$qvdict" check "$work/en.lex" "$work/$size.txt" > /dev/null || true; } 2>&1 | tail -1)
  theirs_peak=$( { /usr/bin/time -f '%M' aspell --lang=en --master="$work/en.rws" list < "$work/$size.txt" > /dev/null || true; } 2>&1 | tail -1)
  echo "    peak memory: qvdict $ours_peak KB, aspell $theirs_peak KB"
done
PREP= count "check 10MB" "instructions '$qvdict' check '$work/en.lex' '$work/10MB.txt'" \
  "instructions aspell --lang=en --master='$work/en.rws' list < '$work/10MB.txt'"

echo
echo "lookup of one word, 50 processes a round, beside look on the sorted list:"
LC_ALL=C sort -u "$work/plain.txt" > "$work/plain.sorted"
ours_lookup() { for _ in $(seq 50); do "$qvdict" lookup "$work/en.lex" strawberry; done; }
theirs_lookup() { for _ in $(seq 50); do LC_ALL=C look strawberry "$work/plain.sorted"; done; }
PREP= compare "  50 lookups" ours_lookup theirs_lookup "look"
PREP= count "one lookup" "instructions '$qvdict' lookup '$work/en.lex' strawberry" \
  "LC_ALL=C instructions look strawberry '$work/plain.sorted'"

echo
echo "list, beside cat of the sorted list:"
ours_list() { "$qvdict" list "$work/big.lex"; }
theirs_list() { cat "$work/650k.sorted"; }
PREP= compare "  650k" ours_list theirs_list "cat"
PREP= count "list 650k" "instructions '$qvdict' list '$work/big.lex'" "instructions cat '$work/650k.sorted'"

if [ ${#counts[@]} -gt 0 ]; then
  echo
  echo "instructions (callgrind, one run each):"
  printf '%s\n' "${counts[@]}"
fi
