#!/usr/bin/env bash
# Builds the per-user installer of the programs in a folder with wixl, and adds
# what wixl cannot express: zc on the user's PATH, and an upgrade that also
# replaces a package of the same version (the other width).
# Usage: scripts/make_msi.sh x64|x86 VERSION FOLDER OUT.msi
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 4 ] || { echo "usage: $0 x64|x86 VERSION FOLDER OUT.msi" >&2; exit 2; }
arch="$1" version="$2" folder="$3" out="$4"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
msi="$work/package.msi"
# wixl names the WiX attributes it ignores; none of them matters here.
(cd "$folder" && wixl -a "$arch" -D Version="$version" -D Arch="$arch" -o "$msi" \
    "$root/packaging/zephon-cleaner.wxs" 2> >(grep -v 'is ignored' >&2 || true))

# Appended to the user's PATH at install, taken out again at uninstall
# ("=-": set, remove on uninstall; no "*": the user's environment).
printf 'Environment\tName\tValue\tComponent_\r\ns72\tl255\tL255\ts72\r\nEnvironment\tEnvironment\r\n' \
    > "$work/Environment.idt"
printf 'UserPath\t=-PATH\t[~];[INSTALLDIR]\tConsoleProgram\r\n' >> "$work/Environment.idt"
msiinfo export "$msi" InstallExecuteSequence > "$work/InstallExecuteSequence.idt"
printf 'RemoveEnvironmentStrings\t\t3300\r\nWriteEnvironmentStrings\t\t5200\r\n' \
    >> "$work/InstallExecuteSequence.idt"
# The row that finds older versions also takes this version (attribute 512,
# maximum included), so the x64 package replaces the x86 one and back.
msiinfo export "$msi" Upgrade |
    awk -F'\t' 'BEGIN { OFS = FS } $7 ~ /^WIX_UPGRADE_DETECTED/ { $5 = $5 + 512 } { print }' \
    > "$work/Upgrade.idt"
(cd "$work" && msibuild package.msi -i Environment.idt -i InstallExecuteSequence.idt -i Upgrade.idt)
mv "$msi" "$out"
