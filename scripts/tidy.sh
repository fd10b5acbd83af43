#!/usr/bin/env bash
# clang-tidy's bugprone checks over every source of ours; a finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp')
config="{Checks: '-*,bugprone-*,-bugprone-easily-swappable-parameters', WarningsAsErrors: '*'}"
run-clang-tidy -quiet -p build -config="$config" \
  -header-filter="$(pwd)/(pc|screen|dictionary|maintenance|install_base|installer|keyboard|help|tools)/" $files
