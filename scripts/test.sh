#!/usr/bin/env bash
# Sets up the machine, builds everything, makes the downloads (zips and MSIs
# in dist/) and runs every test: the Windows tests under 64-bit Wine on a
# virtual display (the downloads unpacked and installed among them), the
# portable tests natively and again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a fixed number of inputs
# from a fixed seed.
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
keep_desktop_open

status=0
echo "tests: Windows build under Wine"
# A test that fails or times out is run once more, so that a rare fault of
# Wine itself does not fail the run; a test that fails twice does, and the
# first failure stays in the log.
ctest --test-dir "$root/build/x86_64" --output-on-failure -j2 --repeat until-pass:2 || status=1
echo "tests: native build"
ctest --test-dir "$root/build/native" --output-on-failure -j2 || status=1
echo "tests: sanitizer build"
ctest --test-dir "$root/build/sanitize" --output-on-failure -j2 || status=1
echo "tests: fuzz targets"
bash "$root/scripts/fuzz.sh" --ci || status=1
exit $status
