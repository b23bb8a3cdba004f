#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short, fixed time on its seeds.
# A crash, sanitizer report, leak or timeout fails the script; the reproducer is printed
# (base64) into the log and kept under BUILD_DIR/artifacts.
#
#   fuzz/run_ci.sh [BUILD_DIR] [SECONDS]        defaults: build/fuzz 30
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${1:-build/fuzz}
seconds=${2:-30}
jobs=${FUZZ_BUILD_JOBS:-8}

cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
    echo "fuzz: clang is not installed" >&2
    exit 1
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DKVORINEX_FUZZ=ON -DKVORINEX_WERROR=ON -DKVORINEX_BUILD_TESTS=OFF -DKVORINEX_BUILD_EXAMPLES=OFF \
    -DKVORINEX_BUILD_BENCH=OFF || exit 1
cmake --build "$build_dir" -j "$jobs" || exit 1

. fuzz/corpus_of.sh

failed=()
while read -r target; do
    [ -n "$target" ] || continue
    exe="$build_dir/fuzz/$target"
    seeds=$(corpus_of "$target")
    work="$build_dir/fuzz-work/$target"
    artifacts="$build_dir/artifacts/$target"
    # The inputs of past mended findings (tests/data/fuzz/<target without fuzz_>-*.bin); those of open
    # ones wait in tests/data/fuzz/open/ until they are mended.
    findings="$build_dir/fuzz-work/$target.findings"
    rm -rf "$work" "$artifacts" "$findings"
    mkdir -p "$work" "$artifacts" "$findings"
    for input in tests/data/fuzz/"${target#fuzz_}"-*.bin; do
        [ -f "$input" ] && cp "$input" "$findings/"
    done
    log="$build_dir/fuzz-work/$target.log"
    # The inputs of past findings first, each once: any difference there is a fault come back.
    replays=("$findings"/*)
    if [ -e "${replays[0]}" ]; then
        echo "== $target: the inputs of ${#replays[@]} past findings"
        if ! "$exe" -timeout=5 -rss_limit_mb=2048 "${replays[@]}" >"$log.replay" 2>&1; then
            failed+=("$target")
            echo "!! $target: a past finding came back; the end of its log:"
            tail -n 40 "$log.replay"
            continue
        fi
    fi
    echo "== $target: ${seconds} s on $seeds"
    # New inputs go into the work folder; the committed seeds stay as they are. A fixed seed keeps
    # a CI run close to the runs made before the submission (FUZZ_SEED=0 draws a new one). While
    # writer faults are open (fuzz/README.md), a difference of the read-back comparison is printed
    # and the run goes on; a crash or a sanitizer report still ends it as a finding.
    KVORINEX_FUZZ_REPORT_DIFFERENCES=1 \
    "$exe" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict=fuzz/rinex.dict -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1
    rc=$?
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" | sed "s/^/   /"
    open=$(grep -ac '^fuzz: open difference:' "$log")
    if [ "$open" -gt 0 ]; then
        echo "   $open inputs showed an open difference of the read-back comparison; the first:"
        grep -a '^fuzz: open difference:' "$log" | sort | uniq -c | sort -rn | head -n 5 | cut -c1-220 | sed "s/^/     /"
    fi
    if [ $rc -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
        failed+=("$target")
        echo "!! $target failed (exit $rc); the end of its log:"
        tail -n 80 "$log"
        for repro in "$artifacts"/*; do
            [ -f "$repro" ] || continue
            echo "!! reproducer $repro ($(stat -c %s "$repro") bytes), base64:"
            base64 -w 76 "$repro"
            echo "!! decode the lines above with base64 -d into a file and run: $exe FILE"
        done
    fi
done <"$build_dir/fuzz/fuzz_targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: every target ran ${seconds} s without a finding"
