#!/bin/sh
# The desktop window under a virtual display of 1366 x 768: the first window lies wholly on the screen at the
# largest 16:9 size within 90 % of it; --fullscreen fills the screen; a size given once, and the fullscreen
# state F11 leaves behind, come back on the next launch without options; --kiosk fills the screen and is not
# remembered.
# Usage: window_test.sh GAME ASSETS WORKDIR   (exit 77: no Xvfb, skipped)
set -u
game=$1 assets=$2 work=$3
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 77; }
rm -rf "$work"; mkdir -p "$work"

# One virtual display of our own, at a number picked from the process id (far from xvfb-run's 99 and from
# :0), the next one when it is taken; Xvfb writes the number to fd 3 once it is ready for clients.
n=$((300 + $$ % 600)); xvfb=
for _ in 1 2 3 4 5 6 7 8; do
  rm -f "$work/display"
  Xvfb ":$n" -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.1; done
  grep -q . "$work/display" 2>/dev/null && break
  kill $xvfb 2>/dev/null; xvfb=; n=$((n + 1))
done
[ -n "$xvfb" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$(cat "$work/display")"
# Under LeakSanitizer: what the desktop's own libraries (the session bus client) keep is not ours.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
printf 'wait 0.3\ndump %s/dump.json\n' "$work" >"$work/dump.txt"
printf 'wait 0.3\nkey F11\nwait 0.3\ndump %s/dump.json\n' "$work" >"$work/f11.txt"

# run SCRIPT [OPTIONS...]: one windowed launch; prints "frameW frameH winX winY winW winH displayW displayH full"
run() {
  script=$1; shift
  rm -f "$work/dump.json"
  "$game" --assets "$assets" --data-dir "$work/data" --script "$work/$script" \
    "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "the game failed: $*"; exit 1; }
  python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
w = d["window"]
print(*d["frameSize"], *w["bounds"], *w["display"][2:], int(w["fullscreen"]))' "$work/dump.json"
}
expect() {  # expect WHAT GOT WANTED
  [ "$2" = "$3" ] || { echo "FAIL $1: got '$2', wanted '$3'"; exit 1; }
  echo "ok $1: $2"
}

expect "first window, centred, 16:9 within 90 %" "$(run dump.txt)" "1216 684 75 42 1216 684 1366 768 0"
expect "remembered" "$(cat "$work/data/window.json")" '{"fullscreen":false,"height":684,"width":1216}'
expect "--fullscreen fills the screen" "$(run dump.txt --fullscreen)" "1366 768 0 0 1366 768 1366 768 1"
expect "a size given once" "$(run dump.txt --frame-size 1000x750)" "1000 750 183 9 1000 750 1366 768 0"
expect "comes back on the next launch" "$(run dump.txt)" "1000 750 183 9 1000 750 1366 768 0"
expect "F11 turns fullscreen on" "$(run f11.txt)" "1366 768 0 0 1366 768 1366 768 1"
expect "fullscreen comes back" "$(run dump.txt)" "1366 768 0 0 1366 768 1366 768 1"
expect "F11 turns it off, at the windowed size" "$(run f11.txt)" "1000 750 183 9 1000 750 1366 768 0"
before=$(cat "$work/data/window.json")
expect "--kiosk fills the screen" "$(run dump.txt --kiosk)" "1366 768 0 0 1366 768 1366 768 1"
expect "and leaves the remembered state alone" "$(cat "$work/data/window.json")" "$before"
expect "the settings keep only their own keys" "$(python3 -c 'import json,sys; print(sorted(json.load(open(sys.argv[1]))))' "$work/data/settings.json" 2>/dev/null || echo none)" "['isMusicOn', 'isVoiceOn']"
