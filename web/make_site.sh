#!/usr/bin/env bash
# Makes the folder the page is served from: only the page's own files, nothing of the build tree.
#
#   web/make_site.sh BUILD_DIR SITE_DIR ASSETS_DIR THEME_COLOUR
#
# BUILD_DIR holds sortmatch.js, .wasm and .data from the link, the level packs level_N.data with their loaders
# level_N.js (web/make_packs.sh), and the configured index.html and manifest.webmanifest; SITE_DIR is emptied
# and filled with those, a gzip copy of each game file (the page undoes it), sizes.json (the packed sizes, for
# the progress bar and the list of packs), the icons made from the game's window icon (192 and 512 pixels, and
# a maskable 512 with the icon inside the safe circle on the theme colour), and sw.js with the build's version
# (a hash of every other file) and the list of files it keeps.
set -euo pipefail
build=$1 site=$2 assets=$3 theme=$4
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

rm -rf "$site"
mkdir -p "$site"
cp "$build/index.html" "$build/manifest.webmanifest" "$build/sortmatch.js" "$build/sortmatch.wasm" \
   "$build/sortmatch.data" "$build"/level_*.data "$build"/level_*.js "$site/"
game=(sortmatch.js sortmatch.wasm sortmatch.data)
for f in "$build"/level_*.data; do game+=("$(basename "$f")"); done
for f in "${game[@]}"; do gzip -9 -n -c "$site/$f" >"$site/$f.gz"; done

icon="$assets/icon.png"
ff=(ffmpeg -hide_banner -loglevel error -y)
"${ff[@]}" -i "$icon" -vf scale=192:192:flags=lanczos "$site/icon-192.png"
"${ff[@]}" -i "$icon" -vf scale=512:512:flags=lanczos "$site/icon-512.png"
"${ff[@]}" -f lavfi -i "color=c=0x${theme#\#}:s=512x512" -i "$icon" \
  -filter_complex "[1]scale=384:384:flags=lanczos[i];[0][i]overlay=64:64:format=auto,format=rgba" \
  -frames:v 1 "$site/icon-maskable-512.png"

(cd "$site" && python3 - <<'PY'
import json, os
print(json.dumps({f: os.path.getsize(f) for f in sorted(os.listdir('.'))}), file=open('sizes.json', 'w'))
PY
)
# What a visit uses: the page, its manifest and icons, the sizes, the compressed game and every level pack.
files='["./", "index.html", "manifest.webmanifest", "sizes.json", "icon-192.png", "icon-512.png",
  "icon-maskable-512.png", "sortmatch.js", "sortmatch.wasm.gz", "sortmatch.data.gz"'
for f in "$site"/level_*.js; do
  files+=", \"$(basename "$f")\", \"$(basename "${f%.js}").data.gz\""
done
files+=']'
version="$(cd "$site" && cat $(ls | sort) | sha256sum | cut -c1-16)"
python3 - "$here/sw.js" "$site/sw.js" "$version" "$files" <<'PY'
import sys
src, out, version, files = sys.argv[1:]
open(out, 'w').write(open(src).read().replace('@VERSION@', version).replace('@FILES@', ' '.join(files.split())))
PY
