#!/usr/bin/env bash
# Checks that a manual page formats without a word from groff (-ww: every warning)
# or from mandoc's lint (every level, style included).
#   tools/check_manual_page.sh docs/dcw2dmf.1
# Exits with 77 (a skip for ctest) when neither formatter is installed.
set -euo pipefail

page=${1:?usage: check_manual_page.sh MANUAL_PAGE}
checked=0
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "check_manual_page: groff: $warnings" >&2; exit 1; }
  checked=1
fi
if command -v mandoc >/dev/null; then
  faults=$(mandoc -Tlint "$page" 2>&1) || true
  [ -z "$faults" ] || { echo "check_manual_page: mandoc: $faults" >&2; exit 1; }
  checked=1
fi
if [ "$checked" = 0 ]; then
  echo "check_manual_page: skipped: neither groff nor mandoc is installed" >&2
  exit 77
fi
