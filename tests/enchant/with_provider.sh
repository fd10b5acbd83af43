#!/bin/sh
# with_provider.sh FOLDER COMMAND...: the command in a mount namespace of its
# own where Enchant's provider folder holds only what FOLDER holds, so that
# the tests load the provider without writing to the system's folders.
set -e
folder="$1"; shift
system="$(pkg-config --variable=libdir enchant-2)/enchant-2"
exec unshare --map-root-user --mount sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' "$folder" "$system" "$@"
