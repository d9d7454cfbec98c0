#!/usr/bin/env bash
# The browser's asset packs: splits the generated asset folder (web/split_packs.py) into STAGE/common, which
# the game's link preloads (sortmatch.data), and STAGE/level_N, one for each main level, packed here into
# OUT/level_N.data with its loader OUT/level_N.js, which the page fetches when that level is first chosen.
#
#   web/make_packs.sh MANIFEST ASSETS STAGE OUT FILE_PACKAGER
set -euo pipefail
manifest=$1 assets=$2 stage=$3 out=$4 packager=$5
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
read -r -a packs <<<"$(python3 "$here/split_packs.py" "$manifest" "$assets" "$stage")"
rm -f "$out"/level_*.data "$out"/level_*.js
for pack in "${packs[@]}"; do
  [[ $pack == common ]] && continue
  python3 "$packager" "$out/$pack.data" --preload "$stage/$pack@/assets" --js-output="$out/$pack.js" --no-node \
    >/dev/null
done
