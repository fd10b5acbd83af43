#!/usr/bin/env bash
# clang-tidy's bugprone checks over every source of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' | grep -v '_fuzz.cpp$')
run-clang-tidy -quiet -p build -checks='-*,bugprone-*,-bugprone-easily-swappable-parameters' -warnings-as-errors='*' \
  -header-filter="$(pwd)/(pc|screen|dictionary|maintenance|installer|keyboard|help|tools)/" $files
