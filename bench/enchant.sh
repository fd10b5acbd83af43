#!/usr/bin/env bash
# The Enchant provider benchmark: a dictionary of the 650k words of
# wamerican-insane requested through Enchant from qvdict's provider (in a
# mount namespace where Enchant's folder holds it alone), then 20,000 words
# of text checked one by one (bench/enchant_timing.cpp), RUNS times; beside
# Enchant's hunspell provider with its en_US dictionary and its aspell
# provider. Aims: request_dict within 20 ms, check under 2 us a word.
#   BUILD=path  the build folder (default build)
#   RUNS=n      rounds of checking (default 21)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${BUILD:-$top/build}")"
runs="${RUNS:-21}"
need=()
[ -f /usr/share/dict/american-english-insane ] || need+=(wamerican-insane)
[ -f /usr/share/hunspell/en_US.dic ] || need+=(hunspell-en-us)
ls /usr/lib/aspell/en*.multi >/dev/null 2>&1 || need+=(aspell-en)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dicts" "$work/providers" "$work/config" "$work/cache"
cp "$build/enchant/enchant_qvdict.so" "$work/providers/"
"$build/bin/qvdict" add "$work/dicts/en_US.lex" /usr/share/dict/american-english-insane > /dev/null
# The words of the licences under /usr/share/doc, 20,000 of them.
{ find /usr/share/doc -name copyright -size -64k | head -200 | xargs cat 2>/dev/null |
  tr -cs "A-Za-z'" '\n' | grep -E '^[A-Za-z]{2,}$' | head -20000; } > "$work/words.txt" || true
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" QVDICT_PATH="$work/dicts"
echo "aims: request_dict 20 ms, check 2 us a word"
echo -n "qvdict (first request)  "
bash "$top/tests/enchant/with_provider.sh" "$work/providers" "$build/bench/enchant_timing" en_US "$work/words.txt" "$runs"
echo -n "qvdict (again)          "
bash "$top/tests/enchant/with_provider.sh" "$work/providers" "$build/bench/enchant_timing" en_US "$work/words.txt" "$runs" \
  "$work/providers/enchant_qvdict.so"
mkdir -p "$work/config/enchant"
for peer in hunspell aspell; do
  echo "en_US:$peer" > "$work/config/enchant/enchant.ordering"
  echo -n "$peer                 "
  "$build/bench/enchant_timing" en_US "$work/words.txt" "$runs"
done
