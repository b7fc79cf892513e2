#!/bin/sh
# Builds the program and its tests twice, with ThreadSanitizer and with AddressSanitizer and
# UBSan, and runs the tests under each (all but the comparisons against GNU find, labelled
# gnufind: they time a whole foreign program). Each build has its own tree: build-tsan and
# build-asan. JOBS sets the parallel jobs (4); ccache is used where it is installed.
set -eu
cd "$(dirname "$0")/.."
here=$(pwd)
jobs=${JOBS:-4}

launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi

failed=""
run() {
    tree=$1
    shift
    # $launcher is split on purpose: it holds two options or none.
    # shellcheck disable=SC2086
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher "$@"
    cmake --build "$tree" -j"$jobs"
    ctest --test-dir "$tree" -j"$jobs" --output-on-failure -LE gnufind || failed="$failed $tree"
}

# Qt, glib and libdbus are not built with the tool: their own loads and stores are unseen, and
# so are their locks (futexes), so the memory they touch through the C library (new, free,
# memcpy) would read as racing whenever they hand something from one thread to another
# (posted events, thread pools, the network thread). ignore_noninstrumented_modules drops those
# accesses only: their thread starts and pthread locks still order ours, and a race between two
# accesses of our own code (Qt's inline containers included) is still reported.
# The ThreadSanitizer tree also runs tsan_model (tests/platform/process), which checks that the
# tool still sees a race after a child process has started, inside a thread Qt started, and on a
# Qt text our code shares. tests/tsan.supp holds only Qt's own known reports, each named.
tsan="suppressions=$here/tests/tsan.supp ignore_noninstrumented_modules=1"
TSAN_OPTIONS="$tsan halt_on_error=1 second_deadlock_stack=1" \
    run build-tsan -DTROVALA_TSAN=ON -DTROVALA_ASAN=OFF
ASAN_OPTIONS="detect_leaks=0 halt_on_error=1" \
    UBSAN_OPTIONS="suppressions=$here/tests/ubsan.supp print_stacktrace=1 halt_on_error=1" \
    run build-asan -DTROVALA_ASAN=ON -DTROVALA_TSAN=OFF
if [ -n "$failed" ]; then
    echo "sanitize: reports or failures in:$failed"
    exit 1
fi
echo "sanitize: ThreadSanitizer and AddressSanitizer/UBSan runs are clean"
