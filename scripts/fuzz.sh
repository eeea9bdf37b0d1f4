#!/usr/bin/env bash
# Builds the sanitizer build with its libFuzzer targets and runs each target
# on one core, one after the other, after it has replayed its committed
# inputs in fuzz/corpus/<target>. A breaking input is kept in
# build/fuzz/findings, printed as hex, and fails the run.
#
# Usage: scripts/fuzz.sh --ci [TARGET ...]
#        scripts/fuzz.sh [SECONDS per target, default 60] [TARGET ...]
#
# --ci (what test.sh runs): a fixed seed and a fixed number of inputs per
# target, from an empty working corpus, so that every run of the same code
# tries the same inputs and a finding fails every run alike.
# Otherwise (exploring, before closing work that touches deletion): a new
# seed each run, SECONDS per target, and the inputs found collect in
# build/fuzz/corpus/<target> for the next run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ci=false
seconds=60
if [ "${1:-}" = "--ci" ]; then
    ci=true
    shift
elif [ $# -gt 0 ]; then
    seconds="$1"
    shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(unseal_fuzzer package_fuzzer ini_fuzzer profile_number_fuzzer gbk_text_fuzzer web_headers_fuzzer
    script_run_fuzzer rule_check_fuzzer winapp2_fuzzer site_matcher_fuzzer cookie_database_fuzzer)

bash "$root/scripts/build.sh" sanitize >/dev/null

# Longest input per target: packages and INI files need room for structure.
max_len_of() {
    case "$1" in
        package_fuzzer|ini_fuzzer|winapp2_fuzzer|cookie_database_fuzzer) echo 16384 ;;
        *) echo 4096 ;;
    esac
}

# Inputs per target in CI: about a minute each on a two-core machine, two
# for the script fuzzer, which runs whole rules against a machine in memory.
ci_runs_of() {
    case "$1" in
        unseal_fuzzer) echo 450000 ;;
        package_fuzzer) echo 320000 ;;
        ini_fuzzer) echo 540000 ;;
        profile_number_fuzzer) echo 11000000 ;;
        gbk_text_fuzzer) echo 1700000 ;;
        web_headers_fuzzer) echo 520000 ;;
        script_run_fuzzer) echo 6000 ;;
        rule_check_fuzzer) echo 300000 ;;
        winapp2_fuzzer) echo 420000 ;;
        site_matcher_fuzzer) echo 900000 ;;
        cookie_database_fuzzer) echo 20000 ;;
        *) echo 100000 ;;
    esac
}

# "524d525f55534552 52650d0a..." five groups of eight bytes a line.
print_hex() {
    od -An -v -tx1 -w8 "$1" | tr -d ' ' | xargs -n5 | sed 's/^/        /'
}

# In CI the same inputs must give the same coverage and mutations in every
# run, wherever the clone lies: the features count stack depths and the
# mutations reuse compared values (addresses among them), which address
# randomisation, the environment and the length of the paths given shift; a
# corpus reloaded while fuzzing adds timing. So the paths are relative to the
# project root and the environment is fixed.
cd "$root"
steady=()
if $ci && setarch "$(uname -m)" -R true 2>/dev/null; then
    steady=(env -i PATH=/usr/bin:/bin setarch "$(uname -m)" -R)
elif $ci; then
    echo "fuzz: address randomisation stays on here; runs may differ slightly"
fi

work="build/fuzz"
mkdir -p "$work/findings"
status=0
for target in "${targets[@]}"; do
    log="$work/$target.log"
    dictionary=()
    [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
    if $ci; then
        corpus="$work/ci/$target"
        rm -rf "$corpus"
        runs="$(ci_runs_of "$target")"
        budget=(-seed=1 -runs="$runs" -reload=0)
        echo "fuzz: $target for $runs inputs, seed 1"
    else
        corpus="$work/corpus/$target"
        budget=(-max_total_time="$seconds")
        echo "fuzz: $target for ${seconds}s"
    fi
    mkdir -p "$corpus"
    touch "$work/started"
    if ! "${steady[@]}" "build/sanitize/fuzz/$target" "$corpus" "fuzz/corpus/$target" "${dictionary[@]}" \
        "${budget[@]}" -max_len="$(max_len_of "$target")" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/findings/$target-" >"$log" 2>&1; then
        status=1
        grep -E 'ERROR|check failed|runtime error|SUMMARY|Test unit written' "$log" || tail -n 20 "$log"
        find "$work/findings" -name "$target-*" -newer "$work/started" | while read -r finding; do
            echo "    $(basename "$finding"), $(stat -c %s "$finding") bytes (hex):"
            print_hex "$finding"
        done
    fi
    grep -E 'INFO: Seed|DONE|stat::number_of_executed_units' "$log" | sed 's/^/    /'
done
exit $status
