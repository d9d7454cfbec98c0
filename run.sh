#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine in one command:
#
#   ./run.sh play [GAME OPTIONS]   install, build the game and its assets, start it in a window
#   ./run.sh test                  install, build, run every test; then again under AddressSanitizer + UBSan
#   ./run.sh build                 install and build only
#
# Packages come from Debian (apt-get, only those not installed yet) and the art sources from npm (npm ci in
# assets/). Build folders: build/ (the game, build/sortmatch and build/assets/) and build-asan/ (the sanitizer
# pass, tests only, reading build/assets/). SORTMATCH_BUILD_DIR and SORTMATCH_ASAN_BUILD_DIR move them.
set -euo pipefail

# The one list of Debian packages the project needs: build tools and libraries, the Java SDK for the ad
# bridge, OpenGL drivers for fast headless frames, the asset tool chain (SVG rasteriser, font, speech, pitch
# shifting, audio encoders, Node.js for the art sources), a speech recogniser for the voice check and a
# virtual display for window tests.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  librsvg2-bin fonts-comic-neue festival festvox-us-slt-hts espeak-ng flite sox libsox-fmt-mp3 lame ffmpeg
  rubberband-cli python3 python3-fonttools python3-numpy nodejs npm
  pocketsphinx pocketsphinx-en-us
  libegl1 libegl-mesa0 libgl1-mesa-dri
  xvfb
)

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${SORTMATCH_BUILD_DIR:-$ROOT/build}"
ASAN_BUILD="${SORTMATCH_ASAN_BUILD_DIR:-$ROOT/build-asan}"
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

install_art_sources() {
  [[ -f "$ROOT/assets/package-lock.json" ]] || return 0
  # npm ci starts from scratch each time; skip it while node_modules matches the lock file.
  local stamp="$ROOT/assets/node_modules/.package-lock.json"
  if [[ -f "$stamp" && "$stamp" -nt "$ROOT/assets/package-lock.json" ]]; then return; fi
  say "Installing the art sources (npm ci)"
  (cd "$ROOT/assets" && npm ci --no-audit --no-fund)
}

build_game() {
  # $@: extra cmake options
  say "Building in $BUILD"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD" -j"$JOBS"
}

run_tests() {
  build_game -DSORTMATCH_TESTS=ON -DSORTMATCH_BENCH=ON -DSORTMATCH_ASSETS=ON
  say "Tests"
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
  sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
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
  *)
    usage
    [[ "$command" == "-h" || "$command" == "--help" ]] && exit 0
    exit 2
    ;;
esac
