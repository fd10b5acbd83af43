#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need when a machine
# lacks them (a fresh machine has the compilers and GoogleTest, not always the rest).
set -euo pipefail
need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
have_cmd cmake || need+=(cmake)
have_cmd g++ || need+=(g++)
have_cmd ninja || need+=(ninja-build)
have_cmd tmux || need+=(tmux)
have_cmd strace || need+=(strace)  # write failures injected into the end-to-end runs
have_cmd file || need+=(file)  # the installed programs are stripped
have_cmd clang++ || need+=(clang)
have_cmd clang-tidy || need+=(clang-tidy)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libgmock-dev || need+=(libgmock-dev)
# CLI11, the command-line parser of qvdict (header-only)
have_pkg libcli11-dev || need+=(libcli11-dev)
# The peers the ispell pipe is tested against: aspell's answers, and Emacs
# as the real client (tests skip where they are missing)
have_cmd aspell || need+=(aspell)
have_pkg aspell-en || need+=(aspell-en)
have_cmd emacs || need+=(emacs-nox)
# A real word list: the README's examples are run on a dictionary of it, and
# the word-list tests take every list of /usr/share/dict
[ -f /usr/share/dict/american-english-huge ] || need+=(wamerican-huge)
# The language server's JSON library, and the two clients it is tested with
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)
have_cmd nvim || need+=(neovim)
have_pkg elpa-eglot || need+=(elpa-eglot)
# Enchant's provider header, and its own programs the provider is tested with
have_cmd pkg-config || need+=(pkg-config)
have_pkg libenchant-2-dev || need+=(libenchant-2-dev)
have_cmd enchant-2 || need+=(enchant-2)
# The programs the exports are made for
have_cmd hunspell || need+=(hunspell)
have_cmd nuspell || need+=(nuspell)
have_cmd vim || need+=(vim-nox)
# Kakoune, whose spell.kak runs qvdict under the name aspell
have_cmd kak || need+=(kakoune)
# A GTK text view checked by gspell, as gedit checks, in a virtual display
have_cmd xvfb-run || need+=(xvfb)
have_cmd xauth || need+=(xauth)
have_pkg python3-gi || need+=(python3-gi)
have_pkg gir1.2-gtk-3.0 || need+=(gir1.2-gtk-3.0)
have_pkg gir1.2-gspell-1 || need+=(gir1.2-gspell-1)
# libFuzzer and the sanitizer runtimes for clang
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
bash "$(dirname "$0")/install-packages.sh" ${need[@]+"${need[@]}"}
