#!/usr/bin/env bash
# The downloads as a user meets them: every .sha256 matches its file, each zip
# holds the folder "Zephon Cleaner" with exactly its files and programs of its
# width, the Winapp2 library as its project publishes it and notices that name
# it, and the unpacked x64 zc lists the (empty) library and imports the
# bundled one with every entry off.
# Usage: portable_zip_test.sh ROOT VERSION BUILD_DIR WORK   (under Wine's environment)
set -euo pipefail
source "$(dirname "$0")/package_checks.sh"
root="$1" version="$2" build="$3" work="$4"
wine="${WINE:-/usr/lib/wine/wine64}"
require_current_packages "$root" "$version" "$build"
dist="$root/dist"
name="ZephonCleaner-$version"

step "every checksum file matches its download"
for file in "$name-x64.zip" "$name-x86.zip" "$name-x64.msi" "$name-x86.msi"; do
    [ -f "$dist/$file.sha256" ] || fail "$file.sha256 is missing"
    (cd "$dist" && sha256sum --quiet -c "$file.sha256") || fail "$file does not match $file.sha256"
done

step "each zip holds the folder with the programs of its width, the instructions, the notices and the Winapp2 library"
rm -rf "$work" && mkdir -p "$work"
/usr/bin/python3 - "$dist/$name-x64.zip" "$dist/$name-x86.zip" "$work" "$root/packaging/Winapp2.ini" <<'PY' ||
import struct, sys, zipfile
expected = sorted("Zephon Cleaner/" + f for f in
                  ["Zephon Cleaner.exe", "ZC-RulesMaker.exe", "zc.exe", "使用说明.txt", "THIRD-PARTY-NOTICES.txt",
                   "Winapp2.ini"])
library = open(sys.argv[4], "rb").read()
machines = {0x8664: "x64", 0x14c: "x86"}
ok = True
for path, width in [(sys.argv[1], "x64"), (sys.argv[2], "x86")]:
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        if names != expected:
            print(f"{path}: {names}")
            ok = False
            continue
        for info in z.infolist():
            data = z.read(info)
            if info.filename.endswith("/Winapp2.ini"):
                if data != library:
                    print(f"{path}: Winapp2.ini is not the library as its project publishes it")
                    ok = False
                continue
            if info.filename.endswith("/THIRD-PARTY-NOTICES.txt"):
                for name in ["Winapp2 project", "CC BY-SA 4.0"]:
                    if name.encode() not in data:
                        print(f"{path}: the notices do not name {name}")
                        ok = False
            if info.filename.endswith(".exe"):
                pe = struct.unpack_from("<I", data, 0x3C)[0]
                machine = struct.unpack_from("<H", data, pe + 4)[0]
                if data[pe:pe + 4] != b"PE\0\0" or machines.get(machine) != width:
                    print(f"{path}: {info.filename} is not a {width} program")
                    ok = False
            elif not data.startswith(b"\xef\xbb\xbf") or b"\n" in data.replace(b"\r\n", b""):
                print(f"{path}: {info.filename} is not UTF-8 with CR LF lines")
                ok = False
        if width == "x64":
            z.extractall(sys.argv[3])
sys.exit(0 if ok else 1)
PY
    fail "the zips are not as shipped"

step "the unpacked zc runs: its version and an empty rule list"
folder="$work/Zephon Cleaner"
out="$(cd "$folder" && "$wine" zc.exe --version)" || fail "zc --version ended with $?"
[ "$(echo "$out" | tr -d '\r')" = "Zephon Cleaner $version" ] || fail "zc --version printed: $out"
out="$(cd "$folder" && "$wine" zc.exe list --utf8)" || fail "zc list ended with $?"
[ "$(echo "$out" | tr -d '\r')" = "共0条规则，其中0条已开启。" ] || fail "zc list printed: $out"

step "the unpacked zc imports the bundled Winapp2 library with every entry off"
out="$(cd "$folder" && "$wine" zc.exe update-winapp2 --bundled --utf8 | tr -d '\r')" ||
    fail "zc update-winapp2 --bundled ended with $?: $out"
grep -qx '已导入 Winapp2 规则库，共 [0-9]* 条规则！' <<<"$out" || fail "zc update-winapp2 --bundled printed: $out"
cmp -s "$folder/Winapp2.ini" "$folder/Rules/Winapp2/Winapp2.ini" || fail "the installed library is not the bundled file"
out="$(cd "$folder" && "$wine" zc.exe list --utf8 | tr -d '\r' | tail -n 1)" || fail "zc list ended with $?"
grep -qx '共[1-9][0-9]*条规则，其中0条已开启。' <<<"$out" || fail "zc list ended with: $out"
echo "PASSED"
