#!/usr/bin/env bash
# Prepares a scratch folder with sample data and starts the programs there.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="$top/build/bin"
demo="$top/demo"
rm -rf "$demo"
mkdir -p "$demo"
[ -f "$top/tools/sample_data/QV_AUX.DIC" ] && cp "$top/tools/sample_data/QV_AUX.DIC" "$demo/"
[ -f "$top/tools/sample_data/QV.TXT" ] && cp "$top/tools/sample_data/QV.TXT" "$demo/"
[ -x "$bin/make-sample-qvexe" ] && "$bin/make-sample-qvexe" "$demo/QV.EXE"
echo "Sample data in $demo:"
ls -l "$demo"
echo
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "Not on a terminal: start the programs yourself with"
  echo "  cd $demo && $bin/qvlex      (Enter four times, then Y, builds QV_MAIN.LEX from QV_AUX.DIC)"
  echo "  cd $demo && $bin/qvinst     (edit the key layout of the sample QV.EXE, W writes it and QV.HLP)"
  exit 0
fi
cd "$demo"
if [ -x "$bin/qvlex" ]; then
  echo "Starting qvlex: press Enter four times, then Y, to build QV_MAIN.LEX from QV_AUX.DIC."
  read -r -p "Press Enter to start it... " _
  "$bin/qvlex" || true
  echo
fi
if [ -x "$bin/qvinst" ]; then
  echo "Next, qvinst edits the key layout of the sample QV.EXE here."
  echo "(Enter for no fast entry; arrows move, Enter edits a field, Esc leaves; then W writes QV.EXE and QV.HLP, Q quits.)"
  read -r -p "Press Enter to start it... " _
  "$bin/qvinst" || true
fi
echo
echo "The demo folder stays at $demo; start the programs again there with"
echo "  cd $demo && $bin/qvlex"
echo "  cd $demo && $bin/qvinst"
