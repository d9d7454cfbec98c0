#!/bin/sh
# The desktop window under a virtual display of 1366 x 768: the first window lies wholly on the screen at the
# largest 16:9 size within 90 % of it; --fullscreen fills the screen; a size given once, and the fullscreen
# state F11 leaves behind, come back on the next launch without options; --kiosk fills the screen and is not
# remembered; with no window manager (this display has none) --kiosk covers the screen with the window itself and
# the screen shows the game's whole frame; SIGTERM ends a window run. Needs xwininfo (x11-utils) and ffmpeg.
# Usage: window_test.sh GAME ASSETS WORKDIR   (exit 77: no Xvfb, skipped)
set -u
game=$1 assets=$2 work=$3
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 77; }
for tool in xwininfo ffmpeg python3 /usr/bin/python3; do command -v $tool >/dev/null || { echo "no $tool"; exit 1; }; done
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

# This display has no window manager (as a kiosk's bare X session often has none): --kiosk covers the screen
# with the window itself, at its place and size on the X server (not only as SDL reports it), the game lays out
# for that size, and what the screen shows is the game's own frame with the whole title in it. The window's
# name is the game's. A stop signal ends a window run at once with 128 + its number.
printf 'wait 1\nshot %s/game.png\ndump %s/dump.json\nwait 60\n' "$work" "$work" >"$work/kiosk-shot.txt"
rm -f "$work/game.png" "$work/dump.json"
"$game" --kiosk --assets "$assets" --data-dir "$work/data" --script "$work/kiosk-shot.txt" >"$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 300); do [ -s "$work/dump.json" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
[ -s "$work/dump.json" ] || { cat "$work/out.txt"; echo "the kiosk run wrote no dump"; exit 1; }
xwininfo -root -children >"$work/tree.txt"
geometry=$(sed -n 's/.*"Sort & Match": ("sortmatch" "sortmatch")  *\([0-9x+-]*\) .*/\1/p' "$work/tree.txt")
ffmpeg -loglevel error -y -f x11grab -video_size 1366x768 -i "$DISPLAY" -frames:v 1 "$work/screen.png"
kill -TERM $pid
wait $pid
status=$?
expect "--kiosk without a window manager: the X window covers the screen" "$geometry" "1366x768+0+0"
expect "and the game lays out for it" "$(python3 -c 'import json,sys; print(*json.load(open(sys.argv[1]))["frameSize"])' "$work/dump.json")" "1366 768"
expect "SIGTERM ends the window run" "$status" "143"
# The screen against the game's own frame: pixel for pixel, within a small difference (the loading dots move).
# Debian's own Python, which has python3-numpy (another python3 may come first on the path).
expect "the screen shows the game's whole frame" "$(/usr/bin/python3 -c '
import subprocess, sys, numpy as np
def pixels(f):
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", f, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.uint8).reshape(768, 1366, 3).astype(int)
screen, game = pixels(sys.argv[1]), pixels(sys.argv[2])
same = (np.abs(screen - game).max(axis=2) <= 24).mean()
title = (np.abs(screen[100:260] - game[100:260]).max(axis=2) <= 24).mean()
print("matches" if same >= 0.97 and title >= 0.99 else "differs: %.3f of the screen, %.3f of the title band" % (same, title))
' "$work/screen.png" "$work/game.png")" "matches"
