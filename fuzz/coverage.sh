#!/usr/bin/env bash
# Line and region coverage of the library's sources reached by each fuzz target's corpus: builds
# the targets with source-based coverage, replays the committed seeds and, when given, a campaign's
# corpus folder per target (CORPUS_ROOT/<target>/corpus), and prints one row per target and one
# for all targets together.
#
#   fuzz/coverage.sh [BUILD_DIR] [CORPUS_ROOT]        defaults: build/fuzz-coverage, none
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${1:-build/fuzz-coverage}
corpus_root=${2:-}
jobs=${FUZZ_BUILD_JOBS:-8}

cxx=$(command -v clang++ || command -v clang++-14 || true)
profdata=$(command -v llvm-profdata || command -v llvm-profdata-14 || true)
cov=$(command -v llvm-cov || command -v llvm-cov-14 || true)
if [ -z "$cxx" ] || [ -z "$profdata" ] || [ -z "$cov" ]; then
    echo "coverage: clang, llvm-profdata and llvm-cov are needed" >&2
    exit 1
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DKVORINEX_FUZZ=ON -DKVORINEX_FUZZ_COVERAGE=ON -DKVORINEX_BUILD_TESTS=OFF -DKVORINEX_BUILD_EXAMPLES=OFF \
    -DKVORINEX_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$build_dir" -j "$jobs" >/dev/null || exit 1

. fuzz/corpus_of.sh
profiles="$build_dir/coverage"
rm -rf "$profiles"
mkdir -p "$profiles"
only_library='(/fuzz/|/tests/|^/usr/)'
objects=()
printf '%-18s %8s %8s\n' target lines regions
while read -r target; do
    [ -n "$target" ] || continue
    exe="$build_dir/fuzz/$target"
    folders=("$(corpus_of "$target")")
    [ -n "$corpus_root" ] && [ -d "$corpus_root/$target/corpus" ] && folders+=("$corpus_root/$target/corpus")
    LLVM_PROFILE_FILE="$profiles/$target-%p.profraw" "$exe" -runs=0 -timeout=30 -rss_limit_mb=4096 \
        "${folders[@]}" >"$profiles/$target.log" 2>&1
    "$profdata" merge -sparse "$profiles/$target"-*.profraw -o "$profiles/$target.profdata" || continue
    total=$("$cov" report "$exe" -instr-profile="$profiles/$target.profdata" -ignore-filename-regex="$only_library" |
        awk '$1 == "TOTAL" { print $10, $4 }')
    printf '%-18s %8s %8s\n' "$target" $total
    objects+=(-object "$exe")
done <"$build_dir/fuzz/fuzz_targets.txt"

"$profdata" merge -sparse "$profiles"/*.profdata -o "$profiles/all.profdata"
total=$("$cov" report "${objects[@]:1}" -instr-profile="$profiles/all.profdata" -ignore-filename-regex="$only_library" |
    awk '$1 == "TOTAL" { print $10, $4 }')
printf '%-18s %8s %8s\n' "all targets" $total
echo "coverage: per-file figures: $cov report ${objects[*]:1} -instr-profile=$profiles/all.profdata"
