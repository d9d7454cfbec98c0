#!/usr/bin/env bash
# The browser's asset packs hold what each part of the game needs: the game, given only the pack it starts
# with, shows the splash, the title and the level select with every asset found; given that pack and one main
# level's pack, it plays that main level's sub-levels to the end with every asset found.
#
#   tests/web/packs_test.sh GAME MANIFEST ASSETS
set -euo pipefail
game=$1 manifest=$2 assets=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="${TMPDIR:-/tmp}/sortmatch-packs-test-$$"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
read -r -a packs <<<"$(python3 "$here/../../web/split_packs.py" "$manifest" "$assets" "$work/packs")"
failed=0

# $1: what; rest: the packs to give the game, then -- and the game's options.
run() {
  local what=$1; shift
  local dir="$work/run"
  rm -rf "$dir" && mkdir -p "$dir/assets" "$dir/data"
  while [[ $1 != -- ]]; do cp "$work/packs/$1/"* "$dir/assets/"; shift; done
  shift
  if "$game" --headless --strict-assets --assets "$dir/assets" --data-dir "$dir/data" "$@" >"$dir/out.txt" 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what:"; grep -i "asset\|error" "$dir/out.txt" | head -10; failed=1
  fi
}

# The splash (4 s), the title, Play at the title's centre less 230 units, the level select.
printf 'wait 6\ntap 1084 380\nwait 2\ndump %s\n' "$work/front.json" >"$work/front.txt"
run "the common pack alone runs the splash, the title and the level select" common -- --script "$work/front.txt"
grep -q '"class": *"MainMenu"' "$work/front.json" || { echo "FAIL the level select did not show"; failed=1; }
for pack in "${packs[@]}"; do
  [[ $pack == level_* ]] || continue
  run "$pack with the common pack plays main level ${pack#level_}" common "$pack" -- --autoplay --start "${pack#level_}.1"
done
exit "$failed"
