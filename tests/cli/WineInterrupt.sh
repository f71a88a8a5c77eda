#!/bin/sh
# velmoria-cli.exe under Wine: SIGINT, which Wine hands to the console's Ctrl+C handlers, ends a
# run fed through a pipe that this script holds open. The output is removed, one line says so,
# and the status is 130.
# sh WineInterrupt.sh CLI EMULATOR WORK
set -eu
cli=$1 emulator=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
mkfifo feed
printf 'an earlier output' >out.pdf

"$emulator" "$cli" - out.pdf <feed 2>err &
pid=$!
exec 3>feed
printf '%%PDF <</ViewerPreferences<<>>' >&3

fail() {
  echo "$1" >&2
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
}
# The earlier output is replaced once the run has begun, after the handlers are in place: emptied,
# and soon holding what was read so far.
tries=0
while [ "$(cat out.pdf)" = 'an earlier output' ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "the run never began"
  sleep 0.1
done
kill -INT "$pid"
# Wine does not cut a waiting pipe read short, so the copy notices the request at its next block.
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "Ctrl+C did not end the run"
  printf ' ' >&3 2>/dev/null || true
  sleep 0.1
done
exec 3>&-
status=0
wait "$pid" || status=$?

[ "$status" -eq 130 ] || fail "status $status, expected 130: $(cat err)"
[ ! -e out.pdf ] || fail "the incomplete output was left behind"
grep -q 'interrupted; the incomplete out.pdf was removed' err || fail "no line about it: $(cat err)"
