#!/usr/bin/env bash
# The x64 MSI as a user and an office meet it, in a Wine prefix of its own: a
# silent per-user install puts the programs and the Start-menu shortcuts where
# the README says and zc on the PATH of new consoles; the window starts and
# reaches idle; the daily batch file cleans a sandbox and leaves its report on
# a share; zc found on the PATH imports the Winapp2 library installed beside it;
# a higher version upgrades it, an older one is refused; an uninstall removes
# the programs, the shortcuts and the PATH entry and keeps the library.
# Usage: msi_test.sh ROOT VERSION BUILD_DIR WORK PROBE_EXE   (needs DISPLAY)
set -euo pipefail
source "$(dirname "$0")/package_checks.sh"
root="$1" version="$2" build="$3" work="$4" probe="$5"
require_current_packages "$root" "$version" "$build"
[ -n "${DISPLAY:-}" ] || fail "the window needs a display: set DISPLAY"
msi="$root/dist/ZephonCleaner-$version-x64.msi"
upgrade_code="$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/{\1}/p' "$root/packaging/zephon-cleaner.wxs")"

# A prefix of its own: installing changes the user's PATH and registry. No
# menu entries on the Linux desktop from the shortcuts.
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
# The server ends before its prefix is removed, and by itself should the test be killed.
passed=false
end_prefix() {
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    if $passed; then rm -rf "$work"; fi
}
trap end_prefix EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p30
"$wine" wineboot -i >/dev/null 2>&1
profile="$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public)"
# A new prefix links the profile's folders to this machine's home: make them plain folders.
find "$profile" -maxdepth 1 -type l -exec sh -c 'rm "$1" && mkdir "$1"' _ {} \;

windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
installed="$profile/AppData/Local/Programs/Zephon Cleaner"
installed_win="$(windows_path "$installed")"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zephon Cleaner"
programs=("Zephon Cleaner.exe" "ZC-RulesMaker.exe" "zc.exe" "THIRD-PARTY-NOTICES.txt" "Winapp2.ini")
# zc --version in a new console, started by name from another folder.
zc_by_path() { (cd "$work" && "$wine" cmd /c zc --version 2>/dev/null | tr -d '\r'); }
user_path() { "$wine" reg query 'HKCU\Environment' /v PATH 2>/dev/null | tr -d '\r' || true; }
installed_versions() { "$wine" "$probe" products "$upgrade_code" | tr -d '\r' | paste -sd ' '; }
msiexec() { "$wine" msiexec "$1" "$(windows_path "$2")" /qn; }

step "before the install no console finds zc"
[ "$(zc_by_path)" != "Zephon Cleaner $version" ] || fail "zc is found before the install"

step "msiexec /i installs silently for this user"
msiexec /i "$msi" || fail "msiexec /i ended with $?"
for file in "${programs[@]}"; do
    [ -f "$installed/$file" ] || fail "$file is not in $installed"
done
for shortcut in "Zephon Cleaner" "ZC-RulesMaker"; do
    [ -f "$menu/$shortcut.lnk" ] || fail "no Start-menu shortcut $shortcut"
    grep -aq "$shortcut.exe" "$menu/$shortcut.lnk" || fail "the shortcut $shortcut does not lead to $shortcut.exe"
done
[ "$(installed_versions)" = "$version" ] || fail "installed versions: $(installed_versions)"
cmp -s "$installed/Winapp2.ini" "$root/packaging/Winapp2.ini" || fail "the installed Winapp2.ini is not the bundled library"
for name in "Winapp2 project" "CC BY-SA 4.0"; do
    grep -q "$name" "$installed/THIRD-PARTY-NOTICES.txt" || fail "the installed notices do not name $name"
done

step "a new console finds zc through the user's PATH"
[ "$(zc_by_path)" = "Zephon Cleaner $version" ] || fail "zc --version in a new console printed: $(zc_by_path)"

step "the installed window starts and reaches idle; its library is made beside it"
"$wine" "$probe" idle "$installed_win\\Zephon Cleaner.exe" || fail "the window did not reach idle"
[ -d "$installed/Bin/Config" ] && [ -d "$installed/Rules/Program" ] || fail "no library beside the programs"

step "the daily batch file imports the share's rule, cleans the sandbox and leaves its report"
share="$work/share" sandbox="$work/sandbox"
mkdir -p "$share/rules" "$share/reports" "$sandbox"
touch "$sandbox/a.tmp" "$sandbox/b.tmp" "$sandbox/keep.txt"
/usr/bin/python3 "$root/tests/packages/reference_packages.py" package "$share/rules/Sweep.zcp" Sweep \
    "RML $(windows_path "$sandbox") *.tmp False"
printf 'Sweep\r\n' > "$share/rules/enable.txt"
daily() { (cd "$work" && "$wine" cmd /c "$(windows_path "$root/deploy/zc-daily.cmd")" "$(windows_path "$1")"); }
daily "$share" || fail "zc-daily.cmd ended with $?"
[ "$(ls "$sandbox")" = "keep.txt" ] || fail "the sandbox holds: $(ls "$sandbox" | paste -sd ' ')"
reports=("$share"/reports/*.json)
[ ${#reports[@]} -eq 1 ] && [ -f "${reports[0]}" ] || fail "reports on the share: ${reports[*]}"
/usr/bin/python3 - "${reports[0]}" "$version" <<'PY' || fail "the report is not the run's"
import json, sys
report = json.load(open(sys.argv[1], encoding="ascii"))
expected = {"version": sys.argv[2], "schema": 1, "files": 2, "errors": 0, "stopped": False}
wrong = {key: report.get(key) for key in expected if report.get(key) != expected[key]}
rules = [rule["name"] for rule in report.get("rules", [])]
print(f"differs: {wrong}, rules {rules}" if wrong or rules != ["Sweep"] else "report as expected")
sys.exit(1 if wrong or rules != ["Sweep"] else 0)
PY
daily "$share" || fail "a second run of zc-daily.cmd ended with $? (the rule is already imported)"
mkdir -p "$work/no-reports/rules"
if daily "$work/no-reports"; then fail "zc-daily.cmd ran without the share's reports folder"; else
    [ $? -eq 4 ] || fail "zc-daily.cmd without the reports folder did not end with 4"
fi
[ -f "$installed/Rules/Program/Sweep/Member.zcc" ] || fail "the rule is not in the installed library"

step "zc found on the PATH imports the Winapp2 library bundled beside it, every entry off"
out="$(cd "$work" && "$wine" cmd /c zc update-winapp2 --bundled --utf8 2>/dev/null | tr -d '\r')" ||
    fail "zc update-winapp2 --bundled ended with $?: $out"
grep -qx '已导入 Winapp2 规则库，共 [0-9]* 条规则！' <<<"$out" || fail "zc update-winapp2 --bundled printed: $out"
cmp -s "$installed/Rules/Winapp2/Winapp2.ini" "$root/packaging/Winapp2.ini" ||
    fail "the imported library is not the bundled file"
[ ! -s "$installed/Rules/Winapp2/Enabled.txt" ] || fail "the import switched on: $(cat "$installed/Rules/Winapp2/Enabled.txt")"

step "a higher version upgrades the installation and keeps the library"
IFS=. read -r major minor patch <<<"$version"
next="$major.$minor.$((patch + 1))"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$root/dist/ZephonCleaner-$version-x64.zip" "$work/next"
bash "$root/scripts/make_msi.sh" x64 "$next" "$work/next/Zephon Cleaner" "$work/next.msi"
msiexec /i "$work/next.msi" || fail "the upgrade ended with $?"
[ "$(installed_versions)" = "$next" ] || fail "installed versions after the upgrade: $(installed_versions)"
for file in "${programs[@]}" "Rules/Program/Sweep/Member.zcc" "Bin/Config/Config.zcd" "Rules/Winapp2/Winapp2.ini"; do
    [ -f "$installed/$file" ] || fail "$file is gone after the upgrade"
done
[ "$(user_path | grep -o -F "$installed_win" | wc -l)" -eq 1 ] || fail "PATH after the upgrade: $(user_path)"
[ "$(zc_by_path)" = "Zephon Cleaner $version" ] || fail "zc is not found after the upgrade"

step "the older version is refused over the newer one"
if msiexec /i "$msi"; then fail "the older MSI installed over the newer"; fi
[ "$(installed_versions)" = "$next" ] || fail "installed versions after the refusal: $(installed_versions)"

step "msiexec /x removes the programs, the shortcuts and the PATH entry, and keeps the library"
msiexec /x "$work/next.msi" || fail "msiexec /x ended with $?"
[ -z "$(installed_versions)" ] || fail "still installed: $(installed_versions)"
for file in "${programs[@]}"; do
    [ ! -e "$installed/$file" ] || fail "$file is still there"
done
[ ! -e "$menu" ] || fail "the Start-menu folder is still there: $(ls "$menu")"
! user_path | grep -q -F "$installed_win" || fail "PATH still holds the program folder: $(user_path)"
[ "$(zc_by_path)" != "Zephon Cleaner $version" ] || fail "a new console still finds zc"
for file in "Rules/Program/Sweep/Member.zcc" "Bin/Config/Config.zcd" "Bin/Config/Sum.zcd" \
    "Rules/Winapp2/Winapp2.ini"; do
    [ -f "$installed/$file" ] || fail "the uninstall removed $file"
done
[ -n "$(ls "$installed/Bin/Log")" ] || fail "the uninstall removed the run records"
passed=true
echo "PASSED"
