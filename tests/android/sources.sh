#!/usr/bin/env bash
# The source packages the Android app builds with (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, nlohmann-json,
# pugixml), Debian's, unpacked once into a cache keyed by their versions; prints the folder that holds them:
#
#   tests/android/sources.sh      # e.g. ~/.cache/sortmatch-android/<key>, with libsdl2-2.26.5+dfsg/ and the rest
#
# SORTMATCH_ANDROID_CACHE moves the cache (default: ~/.cache/sortmatch-android).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${SORTMATCH_ANDROID_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sortmatch-android}"
PACKAGES=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf nlohmann-json3 pugixml)

source "$HERE/../../tools/debian-source.sh"
mkdir -p "$CACHE"
# One unpacking at a time (clones side by side share the cache).
exec 9>"$CACHE/.lock"
flock 9
debian_source_setup "$CACHE/apt"

key=""
for p in "${PACKAGES[@]}"; do key+=" $p-$(debian_source_version "$p")"; done
key="$(printf '%s' "$key" | sha256sum | cut -c1-16)"
DIR="$CACHE/$key"
if [[ ! -f "$DIR/.complete" ]]; then
  printf '== %s\n' "Unpacking Debian's sources of the Android app's libraries into $DIR (once)" >&2
  rm -rf "$DIR"
  debian_source_get "$DIR" "${PACKAGES[@]}"
  touch "$DIR/.complete"
fi
echo "$DIR"
