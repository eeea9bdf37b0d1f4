#!/usr/bin/env bash
# Sets up the machine, builds everything, makes the downloads (zips and MSIs
# in dist/) and runs every test: the Windows tests under 64-bit Wine on a
# virtual display (the downloads unpacked and installed among them), the
# portable tests natively and again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a minute.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
started=$SECONDS
bash "$root/scripts/package.sh"
echo "package: $((SECONDS - started)) s"
source "$root/scripts/wine_env.sh"

start_virtual_display
trap stop_wine_and_display EXIT
start_wineserver

status=0
echo "tests: Windows build under Wine"
# A Wine process now and then stays alive after its test has passed and
# ended; a test that times out is run once more, so that only a test that
# hangs twice fails.
ctest --test-dir "$root/build/x86_64" --output-on-failure -j2 --repeat after-timeout:2 || status=1
echo "tests: native build"
ctest --test-dir "$root/build/native" --output-on-failure -j2 || status=1
echo "tests: sanitizer build"
ctest --test-dir "$root/build/sanitize" --output-on-failure -j2 || status=1
echo "tests: fuzz targets"
bash "$root/scripts/fuzz.sh" 60 || status=1
exit $status
