#!/usr/bin/env bash
# Installs the Debian packages named (through sudo unless root, without
# questions): the build's, the tests' and the benchmarks' one way of getting
# what a machine lacks.
set -euo pipefail
[ $# -gt 0 ] || exit 0
echo "Installing $* ..."
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
