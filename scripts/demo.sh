#!/usr/bin/env bash
# make demo: checks the terminal, builds just the two programs and the sample
# makers and qvdict, fills demo/ afresh with sample data and starts the programs there.
# For the tests: QV_DEMO_BIN names a folder of programs already built (nothing
# is built then), QV_DEMO_DIR the folder to fill instead of demo/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="${QV_DEMO_BIN:-$top/build/bin}"
demo="${QV_DEMO_DIR:-$top/demo}"
jobs="${JOBS:-$(nproc)}"

# The programs need 80 x 16 at least; say so before anything is built.
on_terminal=no
if [ -t 0 ] && [ -t 1 ]; then
  on_terminal=yes
  read -r rows columns < <(stty size)
  if [ "$columns" -lt 80 ] || [ "$rows" -lt 16 ]; then
    echo "The demo needs a terminal of at least 80 x 16; this one is $columns x $rows."
    echo "Make the window larger and run make demo again."
    exit 1
  fi
fi

if [ -z "${QV_DEMO_BIN:-}" ]; then
  bash "$top/scripts/ensure-deps.sh"
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j "$jobs" --target qvlex qvinst qvdict make-sample-qvexe make-sample-dic
fi

echo
echo "Resetting demo/ (everything in it is replaced) with fresh sample data:"
rm -rf "$demo"
mkdir -p "$demo"
# The programs as a user in demo/ would name them: ../build/bin/qvlex.
rel="$(realpath --relative-to="$demo" "$bin")"
cp "$top/tools/sample_data/QV_AUX.DIC" "$top/tools/sample_data/QV.TXT" "$demo/"
"$bin/make-sample-dic" "$top/tools/sample_data/SAMPLE_WORDS.TXT" "$demo/SAMPLE.DIC" >/dev/null
"$bin/make-sample-qvexe" "$demo/QV.EXE"
echo "  QV_AUX.DIC  a word list, one word a line (the form's default change file)"
echo "  SAMPLE.DIC  a small auxiliary dictionary, for a convert run"
echo "  QV.EXE      a stand-in editor executable, QV.TXT its help source"
echo

add_keys="Enter 4 times (the defaults), then Y and Enter (QV_MAIN.LEX is new)."
convert_keys="Ctrl-P sample.dic Enter, Ctrl-P sample.lex Enter, C, Enter."
qvinst_keys="Enter (no fast entry); Up/Down move; Enter edits a key field
         (a field keeps its keys and takes more: C clears the field, then
         type the keys, Enter takes them; Ctrl-Alt-S switches literal mode,
         where letters, Enter and Esc are keys too); Esc leaves the editor;
         then W writes QV.EXE and QV.HLP, or Q quits without writing."

if [ "$on_terminal" = no ]; then
  echo "Not on a terminal: start the programs yourself in a terminal, with"
  echo "  cd $demo"
  echo "and then"
  echo "  $rel/qvlex    adds QV_AUX.DIC to a new QV_MAIN.LEX."
  echo "   Keys: $add_keys"
  echo "  $rel/qvlex    converts SAMPLE.DIC into SAMPLE.LEX."
  echo "   Keys: $convert_keys"
  echo "  $rel/qvinst   edits the key layout of QV.EXE."
  echo "   Keys: $qvinst_keys"
  echo "  $rel/qvdict stats QV_MAIN.LEX   and the other qvdict commands"
  echo "   (list, lookup, check, verify, add, delete, convert; --help on each)."
  exit 0
fi

cd "$demo"
echo "1. qvlex adds the words of QV_AUX.DIC to a new dictionary QV_MAIN.LEX."
echo "   Keys: $add_keys"
read -r -p "   Press Enter to start it... " _
"$rel/qvlex" || true
echo
echo "2. qvlex converts the auxiliary dictionary SAMPLE.DIC into SAMPLE.LEX."
echo "   Keys: $convert_keys"
echo "   (Ctrl-P clears an entry; the mode letter moves on by itself.)"
read -r -p "   Press Enter to start it... " _
"$rel/qvlex" || true
echo
echo "3. qvdict looks inside the dictionary that qvlex wrote, from the command line:"
if [ -f QV_MAIN.LEX ]; then
  # Printed as typed in demo/, and run as printed.
  qvdict_show() {
    printf '   $ %s' "$rel/qvdict"
    printf ' %q' "$@"
    echo
    "$rel/qvdict" "$@" 2>&1 | head -n 8 | sed 's/^/     /' || true
  }
  qvdict_show verify QV_MAIN.LEX
  qvdict_show lookup QV_MAIN.LEX "$(head -n 1 QV_AUX.DIC | tr -d '\r')" qvzzx
  echo "Every good student can spel each sentense." > TEXT.TXT
  qvdict_show check QV_MAIN.LEX TEXT.TXT
  qvdict_show suggest --count 3 QV_MAIN.LEX spel sentense
else
  echo "   (no QV_MAIN.LEX: the add run above did not write it)"
fi
echo "   Try also: $rel/qvdict list, stats, add, delete, convert, pipe (each has --help)."
echo "   (pipe speaks the ispell protocol: editors such as Emacs check with it; see the README.)"
read -r -p "   Press Enter to go on... " _
echo
echo "4. qvinst edits the key layout of the sample QV.EXE and rebuilds QV.HLP."
echo "   Keys: $qvinst_keys"
read -r -p "   Press Enter to start it... " _
"$rel/qvinst" || true
echo
echo "The demo folder stays; to start the programs again there:"
echo "  cd $demo"
echo "  $rel/qvlex"
echo "  $rel/qvinst"
echo "  $rel/qvdict verify QV_MAIN.LEX   (and list, lookup, check, suggest, stats, add,"
echo "                                     delete, convert, pipe)"
