#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine in one command:
#
#   ./run.sh play [GAME OPTIONS]   install, build the game and its assets, start it in a window
#   ./run.sh test                  install, build, run every test; then again under AddressSanitizer + UBSan
#   ./run.sh build                 install and build only
#   ./run.sh web                   install, build the game for web browsers, serve it on 127.0.0.1
#
# Packages come from Debian (apt-get, only those not installed yet) and the art sources and the browser test's
# DevTools client from npm (npm ci in assets/ and tests/web/). Build folders: build/ (the game, build/sortmatch
# and build/assets/), build-asan/ (the sanitizer pass, tests only, reading build/assets/) and build-web/ (the
# browser build; build-web/site/ is the folder the page is served from). SORTMATCH_BUILD_DIR,
# SORTMATCH_ASAN_BUILD_DIR and SORTMATCH_WEB_BUILD_DIR move them; the browser build's libraries are built once
# into ~/.cache/sortmatch-web (browser/deps.sh). SORTMATCH_WEB_PORT sets the port of ./run.sh web (default 8080).
set -euo pipefail

# The one list of Debian packages the project needs: build tools and libraries, the Java SDK for the ad
# bridge, OpenGL drivers for fast headless frames, the asset tool chain (SVG rasteriser, font, speech, pitch
# shifting, audio encoders, Node.js for the art sources), a speech recogniser for the voice check, a virtual
# display and its window inspector for window tests, for the browser build emscripten, the tools that unpack Debian's source
# packages, and Chromium for its test, and for the Android app's checks (tests/android/) Android's jni.h and
# log.h, clang with LLVM's libc++, GCC for aarch64, aapt and Android's framework resources.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  librsvg2-bin fonts-comic-neue festival festvox-us-slt-hts espeak-ng flite sox libsox-fmt-mp3 lame ffmpeg
  rubberband-cli python3 python3-fonttools python3-numpy nodejs npm
  pocketsphinx pocketsphinx-en-us
  libegl1 libegl-mesa0 libgl1-mesa-dri
  xvfb x11-utils
  emscripten dpkg-dev chromium
  android-libnativehelper-dev android-liblog-dev clang libc++-dev libc++abi-dev g++-aarch64-linux-gnu
  aapt android-framework-res
)

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${SORTMATCH_BUILD_DIR:-$ROOT/build}"
ASAN_BUILD="${SORTMATCH_ASAN_BUILD_DIR:-$ROOT/build-asan}"
WEB_BUILD="${SORTMATCH_WEB_BUILD_DIR:-$ROOT/build-web}"
JOBS="${SORTMATCH_JOBS:-2}"

say() { printf '\n== %s\n' "$*"; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    # A Node.js from elsewhere (e.g. one that bundles npm) serves as well as Debian's.
    if [[ $p == nodejs || $p == npm ]] && command -v "${p/nodejs/node}" >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then return; fi
  say "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# npm ci in $1 when it has a lock file; npm ci starts from scratch each time, so skip it while node_modules
# matches the lock file.
npm_ci() {
  [[ -f "$1/package-lock.json" ]] || return 0
  local stamp="$1/node_modules/.package-lock.json"
  if [[ -f "$stamp" && "$stamp" -nt "$1/package-lock.json" ]]; then return; fi
  say "Installing $2 (npm ci in ${1#"$ROOT"/})"
  (cd "$1" && npm ci --no-audit --no-fund)
}

install_art_sources() {
  npm_ci "$ROOT/assets" "the art sources"
  npm_ci "$ROOT/tests/web" "the browser test's DevTools client"
}

build_game() {
  # $@: extra cmake options
  say "Building in $BUILD"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD" -j"$JOBS"
}

# The browser build into $WEB_BUILD, from the assets the desktop build generated (build_game first).
build_web() {
  source "$ROOT/browser/emscripten-env.sh"
  local prefix
  prefix="$("$ROOT/browser/deps.sh")"
  say "Building the browser version in $WEB_BUILD"
  emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSORTMATCH_TESTS=OFF -DSORTMATCH_BENCH=OFF -DSORTMATCH_ASSETS=OFF -DSORTMATCH_WEB_ASSETS="$BUILD/assets"
  cmake --build "$WEB_BUILD" -j"$JOBS"
}

run_tests() {
  build_game -DSORTMATCH_TESTS=ON -DSORTMATCH_BENCH=ON -DSORTMATCH_ASSETS=ON -DSORTMATCH_WEB_BUILD_DIR="$WEB_BUILD"
  build_web
  say "Tests (the browser test among them)"
  ctest --test-dir "$BUILD" -j"$JOBS" --output-on-failure

  say "Building the tests with AddressSanitizer and UndefinedBehaviorSanitizer in $ASAN_BUILD"
  # Unoptimised: GCC 12's -Wmaybe-uninitialized gives false alarms in optimised code under -fsanitize=address.
  # The sanitizer pass reads the assets the first build generated.
  mkdir -p "$ASAN_BUILD"
  if [[ ! -e "$ASAN_BUILD/assets" || -L "$ASAN_BUILD/assets" ]]; then ln -sfn "$BUILD/assets" "$ASAN_BUILD/assets"; fi
  cmake -S "$ROOT" -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug \
    -DSORTMATCH_SANITIZE=ON -DSORTMATCH_TESTS=ON -DSORTMATCH_BENCH=OFF -DSORTMATCH_ASSETS=OFF
  cmake --build "$ASAN_BUILD" -j"$JOBS"
  say "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  # The headless frames use the software renderer here: the OpenGL driver libraries that SDL loads and
  # unloads again are outside our code, and their leaks could not be told apart from ours.
  SORTMATCH_RENDERER=software \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    ctest --test-dir "$ASAN_BUILD" -j"$JOBS" --output-on-failure
  say "All tests passed (normal and sanitizer builds)"
}

usage() {
  sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}

command="${1:-}"
[[ $# -gt 0 ]] && shift
case "$command" in
  play)
    install_packages
    install_art_sources
    build_game -DSORTMATCH_TESTS=OFF -DSORTMATCH_BENCH=OFF -DSORTMATCH_ASSETS=ON
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
      echo "run.sh: there is no display to open the game's window on (DISPLAY is not set)." >&2
      echo "  Without a window:   $BUILD/sortmatch --headless --autoplay   (or --headless --script FILE)" >&2
      echo "  In a virtual one:   xvfb-run -s '-screen 0 1920x1080x24' $BUILD/sortmatch" >&2
      exit 1
    fi
    exec "$BUILD/sortmatch" "$@"
    ;;
  test)
    install_packages
    install_art_sources
    run_tests
    ;;
  build)
    install_packages
    install_art_sources
    build_game "$@"
    ;;
  web)
    install_packages
    install_art_sources
    build_game -DSORTMATCH_TESTS=OFF -DSORTMATCH_BENCH=OFF -DSORTMATCH_ASSETS=ON
    build_web
    port="${SORTMATCH_WEB_PORT:-8080}"
    say "The game is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    # Only the page's folder (site/: the page, the game, its manifest and service worker), not the build tree.
    exec python3 -m http.server --bind 127.0.0.1 --directory "$WEB_BUILD/site" "$port"
    ;;
  *)
    usage
    [[ "$command" == "-h" || "$command" == "--help" ]] && exit 0
    exit 2
    ;;
esac
