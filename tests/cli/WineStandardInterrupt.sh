#!/bin/sh
# velmoria-cli.exe --standard under Wine: Ctrl+C (a Unix SIGINT, which Wine hands to the
# console's handlers) ends a run whose copy, on a thread of its own, waits to write to a full pipe
# that nobody reads. The run ends within seconds with status 130 and says so.
# sh WineStandardInterrupt.sh CLI PIPE-HOLDER EMULATOR WORK
set -eu
# Under load, Wine now and then ends the process by SIGKILL (137) after it printed its line,
# instead of with 130 (an open fault, not yet understood): up to three tries, each failure shown.
if [ -z "${VELMORIA_TRY:-}" ]; then
  for try in 1 2 3; do
    VELMORIA_TRY=$try sh "$0" "$@" && exit 0
    echo "WineStandardInterrupt: try $try failed" >&2
  done
  exit 1
fi
cli=$1 holder=$2 emulator=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A valid PDF with an 8 MiB stream: far more than the pipe holds.
pdf=in.pdf
size() { wc -c <"$pdf" | tr -d ' '; }
printf '%%PDF-1.4\n' >"$pdf"
catalog=$(size)
printf '1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n' >>"$pdf"
pages=$(size)
printf '2 0 obj\n<</Type/Pages/Kids[]/Count 0>>\nendobj\n' >>"$pdf"
data=$(size)
printf '3 0 obj\n<</Length 8388608>>\nstream\n' >>"$pdf"
head -c 8388608 /dev/zero >>"$pdf"
printf '\nendstream\nendobj\n' >>"$pdf"
table=$(size)
printf 'xref\n0 4\n0000000000 65535 f \n%010d 00000 n \n%010d 00000 n \n%010d 00000 n \n' \
  "$catalog" "$pages" "$data" >>"$pdf"
printf 'trailer\n<</Size 4/Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n' "$table" >>"$pdf"

pipe="velmoria-test-$$"
"$emulator" "$holder" "$pipe" &
holder_pid=$!
pid=""
fail() {
  echo "$1" >&2
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  kill -KILL "$holder_pid" 2>/dev/null || true
  exit 1
}
await() { # file, what it means
  tries=0
  while [ ! -e "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "$2"
    sleep 0.1
  done
}
await listening "the pipe was never made"
"$emulator" "$cli" --standard "$pdf" "\\\\.\\pipe\\$pipe" 2>err &
pid=$!
await full "the run never wrote to the pipe: $(cat err)"
kill -INT "$pid"
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || fail "Ctrl+C did not end a write waiting on a full pipe"
  sleep 0.1
done
status=0
wait "$pid" || status=$?
wait "$holder_pid" || true
[ "$status" -eq 130 ] || fail "status $status, expected 130: $(cat err)"
grep -q 'interrupted' err || fail "no line about it: $(cat err)"
