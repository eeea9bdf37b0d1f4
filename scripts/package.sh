#!/usr/bin/env bash
# Makes the downloads in dist/: for x64 (build/x86_64) and x86 (build/i686) a
# portable zip with a .sha256 beside it and a per-user MSI, all named
# ZephonCleaner-<version>-<width>.
# Usage: scripts/package.sh   (builds what is missing first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" x86_64 i686

version_of_build() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/$1/CMakeCache.txt"
}
version="$(version_of_build x86_64)"
if [ -z "$version" ] || [ "$version" != "$(version_of_build i686)" ]; then
    echo "package: the builds do not agree on a version (reconfigure both)" >&2
    exit 1
fi

dist="$root/dist"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dist"

# Text files for Notepad on any Windows: CR LF, and UTF-8 with its mark.
windows_text() {
    printf '\xef\xbb\xbf' > "$2"
    sed 's/$/\r/' "$1" >> "$2"
}

for pair in x64:x86_64 x86:i686; do
    width="${pair%%:*}" build="$root/build/${pair#*:}"
    folder="$work/$width/Zephon Cleaner"
    mkdir -p "$folder"
    cp "$build/cleaner/shell/Zephon Cleaner.exe" "$build/rulesmaker/ZC-RulesMaker.exe" \
        "$build/console/zc.exe" "$folder/"
    windows_text "$root/packaging/使用说明.txt" "$folder/使用说明.txt"
    windows_text "$root/packaging/THIRD-PARTY-NOTICES.txt" "$folder/THIRD-PARTY-NOTICES.txt"
    # The Winapp2 library as its project publishes it, byte for byte.
    cp "$root/packaging/Winapp2.ini" "$folder/Winapp2.ini"

    name="ZephonCleaner-$version-$width"
    rm -f "$dist/$name".*
    python3 "$root/scripts/zip_folder.py" "$folder" "$dist/$name.zip"
    bash "$root/scripts/make_msi.sh" "$width" "$version" "$folder" "$dist/$name.msi"
    for file in "$name.zip" "$name.msi"; do
        (cd "$dist" && sha256sum "$file" > "$file.sha256")
    done
    echo "package: dist/$name.zip, dist/$name.msi"
done
