#!/usr/bin/env bash
# Builds the libraries the game links (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer, pugixml, and
# nlohmann-json's headers) for WebAssembly with emscripten, from Debian's own source packages, once, into a
# cache outside the clone:
#
#   browser/deps.sh        prints the install prefix (building it first if the cache has none)
#
# The cache folder is keyed by the emscripten version, the source package versions and this script's commands
# (not its comment lines), so a fresh clone on the same machine reuses it and any change of either builds a new
# one. Nothing of the system's apt set-up changes: the source entries live in a private sources list and package
# lists inside the cache.
# SORTMATCH_WEB_CACHE moves the cache (default: ~/.cache/sortmatch-web); SORTMATCH_JOBS sets the jobs.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${SORTMATCH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sortmatch-web}"
JOBS="${SORTMATCH_JOBS:-2}"
SOURCE_PACKAGES=(libsdl2 freetype pugixml nlohmann-json3 libsdl2-image libsdl2-ttf libsdl2-mixer)
source "$HERE/emscripten-env.sh"

log() { printf '== %s\n' "$*" >&2; }

source "$HERE/../tools/debian-source.sh"
debian_source_setup "$CACHE/apt"

emcc_version="$(emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')"
key="emcc-$emcc_version"
for p in "${SOURCE_PACKAGES[@]}"; do key+=" $p-$(debian_source_version "$p")"; done
key="$(printf '%s %s' "$key" "$(sed '/^[[:space:]]*#/d' "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)" | sha256sum | cut -c1-16)"
PREFIX="$CACHE/$key/prefix"
if [[ -f "$PREFIX/.complete" ]]; then
  echo "$PREFIX"
  exit 0
fi

log "Building the web libraries from Debian's source packages into $CACHE/$key (once)"
WORK="$CACHE/$key/work"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"
debian_source_get "$WORK" "${SOURCE_PACKAGES[@]}"

# $1: source package, rest: CMake options. The log stays in the work folder; it is shown on failure.
build() {
  local name="$1"; shift
  local src; src="$(debian_source_dir "$WORK" "$name")"
  local out="$WORK/build-$name"
  log "  $name ($(basename "$src"))"
  if ! { emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
           -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$out" -j"$JOBS" && cmake --install "$out"; } >"$out.log" 2>&1; then
    tail -40 "$out.log" >&2
    log "building $name failed (log: $out.log)"
    return 1
  fi
}

# SDL2, FreeType, pugixml and nlohmann-json do not need each other: build them side by side (SDL2's configure is long).
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl=$!
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON &
ft=$!
build pugixml -DPUGIXML_BUILD_TESTS=OFF
build nlohmann-json3 -DJSON_BuildTests=OFF
wait "$ft"
wait "$sdl"
# The add-on libraries use only what their sources carry: stb_image and miniz for PNG, dr_mp3 and
# stb_vorbis for sound, and FreeType (without HarfBuzz) for text.
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF &
img=$!
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF &
mix=$!
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
wait "$img"
wait "$mix"
# SDL2_image's installed package file asks for libpng whenever PNG is on, though stb_image reads PNG here.
sed -i 's/^\( *\)find_dependency(PNG)$/\1# PNG comes from stb_image: no libpng/' "$PREFIX/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

rm -rf "$WORK"
touch "$PREFIX/.complete"
log "Web libraries ready in $PREFIX"
echo "$PREFIX"
