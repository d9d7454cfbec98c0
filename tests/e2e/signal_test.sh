#!/bin/sh
# A headless run ends within a second of SIGTERM or SIGINT, with 128 + the signal's number, and its settings are
# intact: in a script of long waits (frames) and in one of many screenshots (lines that take no frame).
# Usage: signal_test.sh GAME ASSETS WORKDIR
set -u
game=$1 assets=$2 work=$3-$$   # the shell's process id: two runs never share it
rm -rf "$work"; mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
# The game marks the moment it is well under way with a dump; the settings are written through by then.
{ printf 'setting isVoiceOn false\ndump %s/ready.json\n' "$work"; for _ in $(seq 200); do echo 'wait 86400'; done; } >"$work/waits.txt"
{ printf 'setting isVoiceOn false\ndump %s/ready.json\n' "$work"; for _ in $(seq 5000); do echo "shot $work/shot.png"; done; } >"$work/shots.txt"

fail() { echo "FAIL $*"; exit 1; }
for script in waits shots; do
  for signal in TERM INT; do
    rm -rf "$work/data" "$work/ready.json"
    "$game" --headless --assets "$assets" --data-dir "$work/data" --script "$work/$script.txt" >"$work/out.txt" 2>&1 &
    pid=$!
    for _ in $(seq 600); do [ -s "$work/ready.json" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    [ -s "$work/ready.json" ] || { cat "$work/out.txt"; fail "$script: the run did not get under way"; }
    kill -$signal $pid
    # Ended within a second: twenty looks, 50 ms apart.
    for _ in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    if kill -0 $pid 2>/dev/null; then kill -KILL $pid; fail "$script: still running a second after SIG$signal"; fi
    wait $pid
    status=$?
    case $signal in TERM) wanted=143 ;; INT) wanted=130 ;; esac
    [ $status -eq $wanted ] || { cat "$work/out.txt"; fail "$script: SIG$signal gave exit $status, wanted $wanted"; }
    grep -q "stopped by SIG$signal" "$work/out.txt" || { cat "$work/out.txt"; fail "$script: no message names SIG$signal"; }
    settings=$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["isVoiceOn"], d["isMusicOn"])' "$work/data/settings.json") ||
      fail "$script: the settings file does not read after SIG$signal"
    [ "$settings" = "False True" ] || fail "$script: settings after SIG$signal: $settings"
    echo "ok $script: SIG$signal ends the run with $status, settings intact"
  done
done
