#!/usr/bin/env bash
# zc as a standard account meets it on Windows, with Wine run by an
# unprivileged Linux user: a Winapp2 entry over a folder with three files
# owned by root, three of the account's own, one of them held open by another
# program, and a folder of root's the account may not list. The analysis
# names the held file as in use and leaves it out of its total; the run
# deletes the two others, says why each of the four stayed and names the
# folder it could not read, in the pane, the record and --json, and exits 1.
# Usage: unprivileged_cleaning.sh <zc.exe> <zc_file_holder.exe>
set -euo pipefail
zc_exe=$1
holder_exe=$2
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null || ! command -v useradd >/dev/null; then
    echo "skipped: Wine as an unprivileged account needs root, runuser and useradd"
    exit 77
fi

user=zcunprivileged
id -u "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)
prefix=$home/prefix
wine=/usr/lib/wine/wine64
as_user() {
    runuser -u "$user" -- env -i WINEPREFIX="$prefix" HOME="$home" USER="$user" PATH="$PATH" WINEDEBUG=-all \
        LANG=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
# One server for every Wine command of the test (a server still running is used as it is).
as_user /usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
[ -d "$prefix/drive_c" ] || as_user "$wine" wineboot -i >/dev/null 2>&1
holder_pid=
finish() {
    [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null || true
    as_user /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
}
trap finish EXIT

work=$prefix/drive_c/zcunpriv
rm -rf "$work"
mkdir -p "$work/program" "$work/target/system" "$work/target/private"
cp "$zc_exe" "$work/program/zc.exe"
cp "$holder_exe" "$work/holder.exe"
for name in own1 own2 held; do
    head -c 1024 /dev/zero >"$work/target/$name.log"
done
for name in root1 root2 root3; do
    head -c 102400 /dev/zero >"$work/target/system/$name.log"
done
head -c 10 /dev/zero >"$work/target/private/secret.log"
printf '[Unprivileged Test *]\r\nLangSecRef=3021\r\nDetectFile=%%WinDir%%\r\nFileKey1=C:\\zcunpriv\\target|*.log|RECURSE\r\n' \
    >"$work/Winapp2.ini"
chown -R "$user:" "$work"
chown -R root:root "$work/target/system"
chmod -R go-w "$work/target/system"
chown -R root:root "$work/target/private"
chmod 700 "$work/target/private"

zc() { as_user "$wine" 'C:\zcunpriv\program\zc.exe' "$@"; }
zc import 'C:\zcunpriv\Winapp2.ini' >/dev/null

as_user "$wine" 'C:\zcunpriv\holder.exe' 'C:\zcunpriv\target\held.log' 'C:\zcunpriv\held' &
holder_pid=$!
for _ in $(seq 100); do
    [ -e "$work/held" ] && break
    sleep 0.2
done
[ -e "$work/held" ] || { echo "the holder did not open the file"; exit 1; }

failures=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

analysis=$(zc analyze 'Unprivileged Test *' --json --details)
check "the analysis counts the five files but the held one, and names it in use" python3 -c '
import json, sys
rule = json.loads(sys.argv[1])["rules"][0]
sys.exit(0 if rule["files"] == 5 and rule["inUse"] == 1 else 1)' "$analysis"

set +e
run=$(zc run 'Unprivileged Test *' --json)
run_exit=$?
set -e
check "the run exits 1" test "$run_exit" = 1
check "the run counts only the two files that went" python3 -c '
import json, sys
document = json.loads(sys.argv[1])
rule = document["rules"][0]
reasons = sorted((f["path"].rsplit("\\", 1)[1], f["reason"]) for f in document["unremovedFiles"])
wanted = [("held.log", "inUse"), ("root1.log", "needsAdmin"), ("root2.log", "needsAdmin"), ("root3.log", "needsAdmin")]
folders = [f["path"] for f in document["unreadFolders"]]
sys.exit(0 if rule["files"] == 2 and rule["bytes"] == 2048 and reasons == wanted and document["unremoved"] == 4
         and folders == ["C:\\zcunpriv\\target\\private"] and rule["unreadFolders"] == 1 else 1)' "$run"
check "the pane says why, once for each reason" python3 -c '
import json, sys
pane = json.loads(sys.argv[1])["pane"]
lines = ["规则  Unprivileged Test *  无法读取 1 个文件夹：拒绝访问（需要管理员权限）  C:\\zcunpriv\\target\\private",
         "规则  Unprivileged Test *  未能删除 3 个文件（300.0 KB）：拒绝访问（需要管理员权限）",
         "规则  Unprivileged Test *  未能删除 1 个文件（1.0 KB）：正在被其他程序使用",
         "本次清理共删除 2 个文件，释放 2.0 KB，4 个文件未能删除"]
sys.exit(0 if all(pane.count(line) == 1 for line in lines) else 1)' "$run"
check "the two own files are gone, the four others and the unread folder's stay" \
    test ! -e "$work/target/own1.log" -a ! -e "$work/target/own2.log" -a -e "$work/target/held.log" \
    -a -e "$work/target/private/secret.log" \
    -a -e "$work/target/system/root1.log" -a -e "$work/target/system/root2.log" -a -e "$work/target/system/root3.log"
record=$(ls "$work"/program/Bin/Log/*.log | tail -1)
check "the record names each file that stayed with its reason" \
    test "$(iconv -f GBK -t UTF-8 "$record" | grep -c '^\[未能删除\].*\(拒绝访问\|正在被其他程序使用\)')" = 4 -a \
    "$(iconv -f GBK -t UTF-8 "$record" | grep -c '^\[无法读取\].*private.拒绝访问')" = 1
exit $((failures > 0))
