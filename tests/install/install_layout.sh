#!/usr/bin/env bash
# make install's layout: the three programs under PREFIX/bin and a manual page
# each under PREFIX/share/man/man1, all below DESTDIR; nothing outside it.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /opt/qvtest >/dev/null
for program in qvlex qvinst qvdict; do
  [ -x "$dest/opt/qvtest/bin/$program" ] || { echo "missing bin/$program"; exit 1; }
  page="$dest/opt/qvtest/share/man/man1/$program.1"
  [ -f "$page" ] || { echo "missing man1/$program.1"; exit 1; }
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  fi
done
# man qvdict shows every command with an example.
for command in list lookup check stats verify add delete convert; do
  grep -q "^qvdict $command" "$dest/opt/qvtest/share/man/man1/qvdict.1" || { echo "no example of $command"; exit 1; }
done
[ "$(find "$dest" -type f | wc -l)" -eq 6 ] || { find "$dest" -type f; exit 1; }
echo "install layout ok"
