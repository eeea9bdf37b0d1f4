#!/usr/bin/env bash
# Builds the benchmarks and runs each one after the other, the Windows ones
# under 64-bit Wine on a virtual display, the native one directly. Each
# prints its figures and its ratio against a baseline measured in the same
# run; run it on a quiet machine.
# Usage: scripts/bench.sh [NAME ...]   (default: every benchmark; NAME as in bench/NAME.cpp)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" x86_64 native >/dev/null
source "$root/scripts/wine_env.sh"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for source in "$root"/bench/*_bench.cpp; do
        names+=("$(basename "$source" .cpp)")
    done
fi

start_virtual_display
trap stop_wine_and_display EXIT
start_wineserver
keep_desktop_open

for name in "${names[@]}"; do
    echo "bench: $name (Windows build under Wine)"
    "$WINE" "$root/build/x86_64/bench/$name.exe" 2>&1 | tr -d '\r' | sed 's/^/    /'
    if [ -x "$root/build/native/bench/$name" ]; then
        echo "bench: $name (native build)"
        "$root/build/native/bench/$name" 2>&1 | sed 's/^/    /'
    fi
done
