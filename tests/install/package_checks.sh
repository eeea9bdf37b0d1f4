# Sourced by the install tests: steps, failures, and the packages of this build.
step() { echo "== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

# The x64 zip must hold the programs of this build: a package left from an
# older build would test old programs.
require_current_packages() { # ROOT VERSION BUILD_DIR
    local zip="$1/dist/ZephonCleaner-$2-x64.zip"
    [ -f "$zip" ] || fail "$zip is missing: run scripts/package.sh"
    local program
    for program in "console/zc.exe:zc.exe" "cleaner/shell/Zephon Cleaner.exe:Zephon Cleaner.exe"; do
        /usr/bin/python3 - "$zip" "Zephon Cleaner/${program#*:}" "$3/${program%%:*}" <<'PY' ||
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z, open(sys.argv[3], "rb") as built:
    sys.exit(z.read(sys.argv[2]) != built.read())
PY
            fail "dist/ holds other programs than $3: run scripts/package.sh"
    done
}
