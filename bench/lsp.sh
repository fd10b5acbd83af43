#!/usr/bin/env bash
# The language server benchmark: `qvdict lsp` with a dictionary of the 650k
# words of wamerican-insane, driven as an editor drives it (bench/lsp_latency.py):
# diagnostics of a 100 KB Markdown document after a whole-text and a
# one-character change, a code action's suggestions, and the resident
# memory with ten documents open. No other spelling server is packaged to
# run beside it: the aims stand beside the figures (20 ms, 2 ms, 10 ms,
# 100 MB).
#   QVDICT=path  the program (default build/bin/qvdict)
#   RUNS=n       rounds (default 21)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
qvdict="$(realpath "${QVDICT:-$top/build/bin/qvdict}")"
runs="${RUNS:-21}"
need=()
[ -f /usr/share/dict/american-english-insane ] || need+=(wamerican-insane)
command -v python3 >/dev/null || need+=(python3)
bash "$top/scripts/install-packages.sh" ${need[@]+"${need[@]}"}
[ -x "$qvdict" ] || { echo "no program at $qvdict (make build first)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$qvdict" add "$work/en.lex" /usr/share/dict/american-english-insane > /dev/null
echo "aims: whole-text change 20 ms, one character 2 ms, code action 10 ms, memory 100 MB"
XDG_CACHE_HOME="$work/cache" python3 "$top/bench/lsp_latency.py" "$qvdict" "$work/en.lex" \
  /usr/share/dict/american-english-insane "$runs"
