#!/usr/bin/env bash
# The words of real text judged, beside hunspell: Norwegian (bokmål) and
# German prose, the translations of a fixed list of Debian packages
# (msgunfmt of their nb and de catalogues), checked against dictionaries
# made with qvdict add from Debian's word lists (bokmaal, ngerman). For each
# language and each build it prints
#   flagged, hunspell accepts   distinct words qvdict flags that hunspell
#                               (nb_NO, de_DE) accepts
#   hunspell flags, accepted    distinct words hunspell flags that qvdict
#                               accepts (a sample of them is printed: who is
#                               right?)
#   slips caught                the share of made one-slip misspellings of
#                               the long words of the text (that hunspell
#                               accepts) each flags
#   eight everyday words        (Norwegian) how many of eight compounds are
#                               flagged
#   check seconds               median (range) of RUNS runs over the text
#                               repeated ten times, the builds alternating
#   QVDICT=path         the build measured (default build/bin/qvdict)
#   QVDICT_BEFORE=path  the build beside it (the landed build before a
#                       change; none: only QVDICT)
#   RUNS=n              timed runs (default 9)
#   KEEP=folder         the texts, slips and word sets are left there
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
before="${QVDICT_BEFORE:+$(realpath "$QVDICT_BEFORE")}"
runs="${RUNS:-9}"
helper="$top/bench/real_words.py"

# The packages whose translations are read: common ones, with both nb and de
# catalogues.
packages=(adduser apt bash coreutils diffutils dpkg findutils gettext gettext-base grep sed tar wget psmisc
  login gnupg-l10n libglib2.0-data libgtk2.0-common xkb-data libc-l10n man-db libpam-runtime shared-mime-info
  xdg-user-dirs)
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in hunspell hunspell-no hunspell-de-de wnorwegian wngerman gettext python3 bc "${packages[@]}"; do
  have_pkg "$p" || need+=("$p")
done
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }

if [ -n "${KEEP:-}" ]; then
  work="$KEEP"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# Prose of one language: the catalogues of the packages, in this order.
prose() {
  local lang=$1 n=0
  for p in "${packages[@]}"; do
    while read -r mo; do
      msgunfmt "$mo" > "$work/mo.$n.po" 2>/dev/null && n=$((n + 1))
    done < <(dpkg -L "$p" 2>/dev/null | grep -E "/locale/$lang/LC_MESSAGES/[^/]+\.mo$" | sort)
  done
  python3 "$helper" prose "$work"/mo.*.po
  rm -f "$work"/mo.*.po
}

# Distinct lines of standard input that `hunspell -l` does not print.
hunspell_accepts() {
  local dict=$1
  sort -u > "$work/asked"
  hunspell -d "$dict" -i utf-8 -l < "$work/asked" | sort -u > "$work/flagged_by_hunspell"
  comm -23 "$work/asked" "$work/flagged_by_hunspell"
}
# Distinct lines of standard input that qvdict check does not print.
qvdict_accepts() {
  local program=$1 dict=$2
  sort -u > "$work/asked"
  "$program" check "$dict" < "$work/asked" | sort -u > "$work/flagged_by_qvdict" || true
  comm -23 "$work/asked" "$work/flagged_by_qvdict"
}

now() { date +%s%N; }
seconds() {
  local start end
  start=$(now)
  "$@" > /dev/null 2>&1 || true
  end=$(now)
  echo "($end - $start) / 1000000000" | bc -l
}
stats() {
  sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.4f (%.4f-%.4f)", m, v[1], v[NR] }'
}

eight="hyttekosen løypekartet kaffekoppene skiføreforholdene fjellvettreglene datamaskinskjermen strømprisøkningen elbilladeren"

# One language: its locale folder, hunspell's dictionary, the word list, its
# encoding, the number of slips.
language() {
  local lang=$1 hdict=$2 list=$3 from=$4 nslips=$5
  local text="$work/$lang.txt" dict="$work/$hdict.lex"
  prose "$lang" > "$text"
  "$qvdict" add "$dict" "$list" --from "$from" > /dev/null
  iconv -f "$( [ "$from" = latin1 ] && echo ISO-8859-1 || echo UTF-8)" -t UTF-8 "$list" > "$work/list.utf8"
  local words
  words=$(wc -w < "$text")
  hunspell -d "$hdict" -i utf-8 -l < "$text" | sort -u > "$work/hunspell_flags"
  python3 "$helper" long "$text" | hunspell_accepts "$hdict" > "$work/long_words"
  python3 "$helper" slips "$work/long_words" "$work/list.utf8" "$nslips" "$lang" > "$work/slips"
  cp "$work/slips" "$work/$lang.slips"
  cp "$work/hunspell_flags" "$work/$lang.hunspell_flags"
  local slips_made hunspell_caught
  slips_made=$(wc -l < "$work/slips")
  hunspell_caught=$(hunspell -d "$hdict" -i utf-8 -l < "$work/slips" | sort -u | wc -l)
  for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$text"; done > "$work/$lang.x10.txt"
  echo "== $lang: $words words of prose ($(sort -u "$work/hunspell_flags" | wc -l) distinct words hunspell flags)," \
    "$slips_made slips made from $(wc -l < "$work/long_words") long words"
  printf '%-26s %12s' "" "hunspell"
  local builds=("$qvdict") names=("qvdict")
  [ -n "$before" ] && builds=("$before" "$qvdict") names=("before" "qvdict")
  for n in "${names[@]}"; do printf ' %12s' "$n"; done
  echo
  local flagged=() accepted=() caught=() eights=() times=()
  for k in "${!builds[@]}"; do
    local b=${builds[$k]}
    "$b" check "$dict" < "$text" | sort -u > "$work/qvdict_flags" || true
    flagged+=("$(hunspell_accepts "$hdict" < "$work/qvdict_flags" | wc -l)/$(wc -l < "$work/qvdict_flags")")
    qvdict_accepts "$b" "$dict" < "$work/hunspell_flags" > "$work/accepted.$k"
    accepted+=("$(wc -l < "$work/accepted.$k")")
    caught+=("$("$b" check "$dict" < "$work/slips" | sort -u | wc -l || true)")
    eights+=("$(echo "$eight" | "$b" check "$dict" | wc -l || true)")
  done
  printf '%-26s %12s' "flagged, hunspell accepts" "-"
  for f in "${flagged[@]}"; do printf ' %12s' "$f"; done
  echo
  printf '%-26s %12s' "hunspell flags, accepted" "-"
  for a in "${accepted[@]}"; do printf ' %12s' "$a"; done
  echo
  printf '%-26s %12s' "slips caught" "$(echo "scale=1; 100 * $hunspell_caught / $slips_made" | bc)%"
  for c in "${caught[@]}"; do printf ' %12s' "$(echo "scale=1; 100 * $c / $slips_made" | bc)%"; done
  echo
  if [ "$lang" = nb ]; then
    printf '%-26s %12s' "eight everyday words" "$(echo "$eight" | hunspell -d "$hdict" -i utf-8 -l | wc -l)"
    for e in "${eights[@]}"; do printf ' %12s' "$e"; done
    echo
  fi
  # Timed: the builds take turns.
  local t=()
  for i in $(seq "$runs"); do
    for j in "${!builds[@]}"; do
      t[$j]+="$(seconds "${builds[$j]}" check "$dict" "$work/$lang.x10.txt") "
    done
  done
  printf '%-26s %12s' "check seconds (x10 text)" "-"
  for j in "${!builds[@]}"; do printf ' %s' "$(echo "${t[$j]}" | tr ' ' '\n' | grep . | stats)"; done
  echo
  echo "-- a sample of the words hunspell flags that qvdict accepts:"
  shuf -n 20 --random-source=<(yes) "$work/accepted.$((${#builds[@]} - 1))" | tr '\n' ' '
  echo
  echo "-- a sample of the slips qvdict lets pass:"
  "$qvdict" check "$dict" < "$work/slips" | sort -u > "$work/caught" || true
  comm -23 <(sort -u "$work/slips") "$work/caught" | shuf -n 20 --random-source=<(yes) | tr '\n' ' '
  echo
}

language nb nb_NO /usr/share/dict/bokmaal latin1 1500
language de de_DE /usr/share/dict/ngerman utf8 2500
