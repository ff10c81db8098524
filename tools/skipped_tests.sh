#!/usr/bin/env bash
# Lists the tests of the last ctest run in a build folder that skipped, each with
# the reason it gave (ctest itself shows only "Skipped").
#   tools/skipped_tests.sh build/release
set -euo pipefail

log=${1:?usage: skipped_tests.sh BUILD_FOLDER}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
# A test's block begins with "N/M Testing: NAME"; a GoogleTest skip writes
# "FILE:LINE: Skipped" and its message on the lines after it, up to "[  SKIPPED ]";
# a script that skips writes "PROGRAM: skipped: REASON".
awk '
  / Testing: / { name = $3; next }
  /^[^ ]+: skipped: / { sub(/^[^ ]+: skipped: /, ""); printf "skipped: %s: %s\n", name, $0; next }
  /: Skipped$/ { reason = ""; taking = 1; next }
  taking && /^\[  SKIPPED \]/ { printf "skipped: %s: %s\n", name, reason; taking = 0; next }
  taking { reason = reason (reason == "" ? "" : " ") $0 }
' "$log" | sort
