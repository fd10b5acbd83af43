#!/usr/bin/env bash
# make test: every stage in turn, each named, whatever the one before gave;
# the last line says whether all passed or which did not.
set -uo pipefail
cd "$(dirname "$0")/.."
stages=(unit asan tsan fuzz tidy)
failed=()
for stage in "${stages[@]}"; do
  echo "=== $stage"
  start=$SECONDS
  if make --no-print-directory "$stage" JOBS="${JOBS:-$(nproc)}" NINJA_FLAGS=--quiet; then
    echo "=== $stage passed ($((SECONDS - start)) s)"
  else
    echo "=== $stage FAILED ($((SECONDS - start)) s)"
    failed+=("$stage")
  fi
  echo
done
if [ ${#failed[@]} -eq 0 ]; then
  echo "make test: all stages passed (${stages[*]})"
else
  echo "make test: FAILED: ${failed[*]} (of ${stages[*]})"
  exit 1
fi
