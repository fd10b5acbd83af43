#!/usr/bin/env bash
# make install's layout: the three programs and make-sample-qvexe under
# PREFIX/bin, stripped; a manual page each under PREFIX/share/man/man1; the
# sample help source qvinst's help names; the bash completion of qvdict; the
# Enchant provider in Enchant's own folder, stripped; all below DESTDIR,
# nothing outside it. The build
# tree keeps its programs with their debug information.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /opt/qvtest >/dev/null
for program in qvlex qvinst qvdict make-sample-qvexe; do
  installed="$dest/opt/qvtest/bin/$program"
  [ -x "$installed" ] || { echo "missing bin/$program"; exit 1; }
  file "$installed" | grep -q ", stripped" || { echo "bin/$program is not stripped: $(file "$installed")"; exit 1; }
  "$installed" --help >/dev/null 2>&1 || [ "$program" = make-sample-qvexe ] || { echo "bin/$program does not run"; exit 1; }
done
file "$build/bin/qvdict" | grep -q "not stripped" || { echo "the build tree's qvdict was stripped"; exit 1; }
for program in qvlex qvinst qvdict make-sample-qvexe; do
  page="$dest/opt/qvtest/share/man/man1/$program.1"
  [ -f "$page" ] || { echo "missing man1/$program.1"; exit 1; }
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  fi
done
# The sample help source, named by qvinst --help, builds a help file with the
# installed programs.
sample="$dest/opt/qvtest/share/qvinst/QV.TXT"
[ -f "$sample" ] || { echo "missing share/qvinst/QV.TXT"; exit 1; }
"$dest/opt/qvtest/bin/qvinst" --help | grep -qF "share/qvinst/QV.TXT" || { echo "qvinst --help does not name the sample help source"; exit 1; }
try="$dest/try"
mkdir "$try" && "$dest/opt/qvtest/bin/make-sample-qvexe" "$try/QV.EXE" && cp "$sample" "$try/"
(cd "$try" && "$dest/opt/qvtest/bin/qvinst" /C >/dev/null && "$dest/opt/qvtest/bin/qvinst" /LQV.CFG >/dev/null) ||
  { echo "qvinst cannot rebuild the help from the sample help source"; exit 1; }
[ -s "$try/QV.HLP" ] || { echo "no QV.HLP from the sample help source"; exit 1; }
rm -rf "$try"
# man qvdict shows every command with an example.
for command in list lookup check stats verify salvage add delete convert; do
  grep -q "^qvdict $command" "$dest/opt/qvtest/share/man/man1/qvdict.1" || { echo "no example of $command"; exit 1; }
done
# The completion, loaded as bash-completion loads it, offers the commands,
# a command's options and an option's values.
completion="$dest/opt/qvtest/share/bash-completion/completions/qvdict"
[ -f "$completion" ] || { echo "missing the bash completion of qvdict"; exit 1; }
complete_words() {
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _qvdict; echo "${COMPREPLY[*]}"' _ "$completion" "$@"
}
[ "$(complete_words qvdict "")" = "list add delete convert check lookup stats verify salvage suggest pipe --help --version" ] ||
  { echo "commands offered: $(complete_words qvdict "")"; exit 1; }
[ "$(complete_words qvdict check --c)" = "--count" ] || { echo "check's options: $(complete_words qvdict check --c)"; exit 1; }
[ "$(complete_words qvdict add --from l)" = "latin1" ] || { echo "--from's values: $(complete_words qvdict add --from l)"; exit 1; }
[ "$(complete_words qvdict --help st)" = "stats" ] || { echo "after an option: $(complete_words qvdict --help st)"; exit 1; }
[ "$(complete_words qvdict add --from cp1)" = "cp1252" ] || { echo "--from cp1: $(complete_words qvdict add --from cp1)"; exit 1; }
# ispell's -d: the main dictionaries of the folder and the names of those in
# $QVDICT_PATH's folders; nothing else.
words="$(mktemp -d)"
trap 'rm -rf "$dest" "$words"' EXIT
mkdir -p "$words/path" "$words/here/bdir"
touch "$words/path/BOKMAAL.LEX" "$words/path/notes.txt" "$words/here/big.lex" "$words/here/b.txt"
offered="$(cd "$words/here" && QVDICT_PATH="$words/path:/nowhere" complete_words qvdict -a -d b)"
[ "$offered" = "big.lex bdir bokmaal" ] || { echo "-d b: $offered"; exit 1; }
if pkg-config --exists enchant-2; then
  provider="$dest$(pkg-config --variable=libdir enchant-2)/enchant-2/enchant_qvdict.so"
  [ -f "$provider" ] || { echo "missing $provider"; exit 1; }
  file "$provider" | grep -q ", stripped" || { echo "the provider is not stripped: $(file "$provider")"; exit 1; }
  files=11
else
  files=10
fi
[ "$(find "$dest" -type f | wc -l)" -eq "$files" ] || { find "$dest" -type f; exit 1; }
echo "install layout ok"
