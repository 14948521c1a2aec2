#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
# Usage: scripts/test.sh [extra cmake args...]   (BUILD_DIR picks the build folder; CTEST_EXCLUDE, a
# regular expression, leaves matching tests out)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
echo "test: first the Debian packages building and testing need (as for play.sh, plus test frameworks, a JDK and"
echo "test: the desktop validators); setup lists the missing ones and installs only those, through sudo unless root"
bash "$root/scripts/setup.sh" --test "$build" "$@"
# Headless everywhere: no sound card, no display needed.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cd "$build"
source "$root/scripts/sanitizer_runs.sh"
"${sanitized_run[@]}" ctest --output-on-failure -j "$(nproc)" --timeout 600 ${CTEST_EXCLUDE:+-E "$CTEST_EXCLUDE"} "${sanitized_retry[@]}"
