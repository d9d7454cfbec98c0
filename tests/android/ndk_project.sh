#!/usr/bin/env bash
# The app's NDK project (android/app/jni) on this machine, without the NDK: configured with the options
# app/build.gradle passes, from Debian's source packages (tests/android/sources.sh) and so with SORTMATCH_VENDORED
# off, then built as far as the host can: the SDL2 family and every library of the game, all but libsortmatch.so
# itself, whose Android sources need the NDK's headers (tests/android/android_compile.py checks those).
#
#   tests/android/ndk_project.sh configure BUILD     # compile_commands.json in BUILD
#   tests/android/ndk_project.sh build BUILD
# SORTMATCH_JOBS sets the build's jobs (default 2).
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
step="$1" BUILD="$2"
source "$ROOT/tools/debian-source.sh"

case "$step" in
  configure)
    sources="$("$HERE/sources.sh")"
    src() { debian_source_dir "$sources" "$1"; }
    rm -rf "$BUILD"
    cmake -S "$ROOT/android/app/jni" -B "$BUILD" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSORTMATCH_VENDORED=OFF \
      -DSORTMATCH_SDL2="$(src libsdl2)" -DSORTMATCH_SDL2_IMAGE="$(src libsdl2-image)" \
      -DSORTMATCH_SDL2_MIXER="$(src libsdl2-mixer)" -DSORTMATCH_SDL2_TTF="$(src libsdl2-ttf)" \
      -DSORTMATCH_NLOHMANN_JSON="$(src nlohmann-json3)" -DSORTMATCH_PUGIXML="$(src pugixml)" >"$BUILD.log" 2>&1 ||
      { cat "$BUILD.log"; exit 1; }
    echo "configured in $BUILD (log: $BUILD.log)"
    ;;
  build)
    cmake --build "$BUILD" -j"${SORTMATCH_JOBS:-2}" --target SDL2 SDL2_image SDL2_mixer SDL2_ttf sortmatch_game
    ;;
  *)
    echo "usage: $0 configure|build BUILD" >&2
    exit 2
    ;;
esac
