#!/bin/bash
# Loads velmoria-cli's bash completion (the file given) in bash, as a shell that starts does, and
# completes command lines with it in a folder of its own: options, --layout's names, PDF files
# and folders as operands, folders alone after -o.
set -u
completion="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir rtl books
touch book.pdf SCAN.PDF notes.txt books/v1.pdf
# shellcheck disable=SC1090
source "$completion" || { echo "the completion does not load"; exit 1; }
complete -p velmoria-cli >/dev/null || { echo "nothing completes velmoria-cli"; exit 1; }

failed=0
expect() { # what is expected, then the words of the line (the last one is being completed)
  local expected="$1"
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velmoria_cli
  local got=
  [ ${#COMPREPLY[@]} -gt 0 ] && got="$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')"
  if [ "$got" != "$expected" ]; then
    echo "FAILED: velmoria-cli ${*:2}: got '$got', expected '$expected'"
    failed=1
  fi
}
expect "--standard " velmoria-cli --sta
expect "--layout= " velmoria-cli --standard --lay
expect "--jobs= --json " velmoria-cli --show --j
expect "--jobs= " velmoria-cli --standard --jo
expect "0 $(nproc) " velmoria-cli -j ""
expect "TwoColumnLeft TwoColumnRight TwoPageLeft TwoPageRight " velmoria-cli --layout Two
expect "TwoPageLeft TwoPageRight " velmoria-cli --layout = TwoP
expect "SCAN.PDF book.pdf books rtl " velmoria-cli ""
expect "book.pdf books " velmoria-cli --standard b
expect "books rtl " velmoria-cli -o ""
expect "books/v1.pdf " velmoria-cli -o rtl books/
expect "" velmoria-cli -- --sta
[ "$failed" = 0 ] && echo "every line completed as expected"
exit "$failed"
