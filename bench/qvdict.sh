#!/usr/bin/env bash
# The qvdict benchmark. Three workloads, each timed over RUNS rounds in which
# the programs compared take turns (so a busy moment of the machine falls on
# all of them alike); the median and the range of each are printed.
#   add:    the words of Debian's wamerican-huge (lower-case ASCII words) into
#           an empty dictionary: qvdict add, LC_ALL=C sort -u, aspell create
#           master; qvdict's file is compared with qvlex's for the same list
#   check:  a text of several megabytes made of the licences and copyright
#           files under /usr/share: qvdict check against aspell list, each
#           with a dictionary of the same words
#   lookup: qvdict lookup of one word in that dictionary, start included
#   QVDICT=path, QVLEX=path  the programs (default build/bin/...)
#   RUNS=n                   rounds (default 9)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
qvlex="$(realpath "${QVLEX:-$top/build/bin/qvlex}")"
runs="${RUNS:-9}"
list=/usr/share/dict/american-english-huge

# The benchmark's own prerequisites (not the tests'): the word list, aspell
# with an English dictionary (for its word splitting), GNU time, bc.
need=()
[ -f "$list" ] || need+=(wamerican-huge)
command -v aspell >/dev/null || need+=(aspell)
ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
command -v bc >/dev/null || need+=(bc)
command -v file >/dev/null || need+=(file)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing ${need[*]} ..."
  if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
for p in "$qvdict" "$qvlex"; do [ -x "$p" ] || { echo "no program at $p (make build first)"; exit 1; }; done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
LC_ALL=C grep -E '^[a-z]+$' "$list" > "$work/words.txt"
words=$(wc -l < "$work/words.txt")

# The text: licences and copyright notes, plain text only, about 6 MB.
: > "$work/text.txt"
for f in /usr/share/common-licenses/* /usr/share/doc/*/copyright; do
  [ -f "$f" ] && file -b --mime-type "$f" 2>/dev/null | grep -q '^text/' && cat "$f" >> "$work/text.txt" || true
  [ "$(stat -c %s "$work/text.txt")" -gt 6000000 ] && break
done
while [ "$(stat -c %s "$work/text.txt")" -lt 3000000 ]; do cat "$work/text.txt" "$work/text.txt" > "$work/t2" && mv "$work/t2" "$work/text.txt"; done
text_bytes=$(stat -c %s "$work/text.txt")

# Seconds one command takes; its output goes to $out.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$out" 2>/dev/null || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
# Median and range of the numbers on standard input.
summary() {
  sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%.4f  (%.4f - %.4f)", m, v[1], v[NR] }'
}

qvdict_add() { rm -f "$work/add/"*; "$qvdict" add "$work/add/en.lex" "$work/words.txt"; }
aspell_master() { rm -f "$work/en.rws"; aspell --lang=en create master "$work/en.rws" < "$work/words.txt"; }
mkdir -p "$work/add"
: > "$work/t.add"; : > "$work/t.sort"; : > "$work/t.aspell"
for _ in $(seq "$runs"); do
  out=$work/add.out seconds qvdict_add >> "$work/t.add"
  out=$work/sorted.txt LC_ALL=C seconds sort -u "$work/words.txt" >> "$work/t.sort"
  out=/dev/null seconds aspell_master >> "$work/t.aspell"
done

# qvlex's file for the same list, for the byte comparison.
mkdir -p "$work/qvlex" && cp "$work/words.txt" "$work/qvlex/QV_AUX.DIC"
(cd "$work/qvlex" && printf '\r\r\r\rY\r' | "$qvlex" > /dev/null)
if cmp -s "$work/qvlex/QV_MAIN.LEX" "$work/add/en.lex"; then same="the same bytes as qvlex's"; else same="DIFFERENT from qvlex's"; fi

cp "$work/add/en.lex" "$work/en.lex"
: > "$work/t.check"; : > "$work/t.list"; : > "$work/t.lookup"
for _ in $(seq "$runs"); do
  out=$work/check.out seconds "$qvdict" check "$work/en.lex" "$work/text.txt" >> "$work/t.check"
  out=$work/aspell.out seconds sh -c "aspell --lang=en --master='$work/en.rws' list < '$work/text.txt'" >> "$work/t.list"
  out=/dev/null seconds "$qvdict" lookup "$work/en.lex" strawberry >> "$work/t.lookup"
done

echo "add: $words words of $(basename "$list") (lower-case ASCII) into an empty dictionary; $runs alternating rounds"
printf '  %-26s %s s\n' "qvdict add" "$(summary < "$work/t.add")"
printf '  %-26s %s s\n' "LC_ALL=C sort -u" "$(summary < "$work/t.sort")"
printf '  %-26s %s s\n' "aspell create master" "$(summary < "$work/t.aspell")"
echo "  qvdict's dictionary: $(stat -c %s "$work/add/en.lex") bytes, $same"
echo "check: a text of $text_bytes bytes against that dictionary; $runs alternating rounds"
printf '  %-26s %s s  (%s words printed)\n' "qvdict check" "$(summary < "$work/t.check")" "$(wc -l < "$work/check.out")"
printf '  %-26s %s s  (%s words printed)\n' "aspell list" "$(summary < "$work/t.list")" "$(wc -l < "$work/aspell.out")"
echo "lookup: one word, the process start included; $runs rounds"
printf '  %-26s %s s\n' "qvdict lookup" "$(summary < "$work/t.lookup")"
