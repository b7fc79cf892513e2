#!/bin/sh
# Builds the program and its tests twice, with ThreadSanitizer and with AddressSanitizer and
# UBSan, and runs the tests under each (all but the comparisons against GNU find, labelled
# gnufind: they time a whole foreign program). Each build has its own tree: build-tsan and
# build-asan. JOBS sets the parallel jobs (4).
set -eu
cd "$(dirname "$0")/.."
here=$(pwd)
jobs=${JOBS:-4}

failed=""
run() {
    tree=$1
    shift
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$tree" -j"$jobs"
    ctest --test-dir "$tree" -j"$jobs" --output-on-failure -LE gnufind || failed="$failed $tree"
}

# Qt is not built with ThreadSanitizer: the suppression file leaves its inner hand-offs out.
# Some tests start a helper process and then more threads: die_after_fork=0 lets them go on.
TSAN_OPTIONS="suppressions=$here/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 die_after_fork=0" \
    run build-tsan -DTROVALA_TSAN=ON -DTROVALA_ASAN=OFF
ASAN_OPTIONS="detect_leaks=0 halt_on_error=1" \
    UBSAN_OPTIONS="suppressions=$here/tests/ubsan.supp print_stacktrace=1 halt_on_error=1" \
    run build-asan -DTROVALA_ASAN=ON -DTROVALA_TSAN=OFF
if [ -n "$failed" ]; then
    echo "sanitize: reports or failures in:$failed"
    exit 1
fi
echo "sanitize: ThreadSanitizer and AddressSanitizer/UBSan runs are clean"
