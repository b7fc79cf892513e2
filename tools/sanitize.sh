#!/bin/sh
# Builds the program and its tests twice, with ThreadSanitizer and with AddressSanitizer and
# UBSan, and runs the tests under each (all but the comparisons against GNU find, labelled
# gnufind: they time a whole foreign program). Each build has its own tree: build-tsan and
# build-asan. JOBS sets the parallel jobs (4); ccache is used where it is installed.
set -eu
cd "$(dirname "$0")/.."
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

# The sanitizers' options (suppressions, ignore_noninstrumented_modules, halt_on_error) come with
# the trees themselves, set in tests/CMakeLists.txt, so this run and a bare ctest in a tree agree.
# The ThreadSanitizer tree also runs tsan_model (tests/platform/process), which checks that the
# tool still sees a race after a child process has started, inside a thread Qt started, and on a
# Qt text our code shares, and keeps the option's known miss on a copy Qt makes.
run build-tsan -DTROVALA_TSAN=ON -DTROVALA_ASAN=OFF
run build-asan -DTROVALA_ASAN=ON -DTROVALA_TSAN=OFF
if [ -n "$failed" ]; then
    echo "sanitize: reports or failures in:$failed"
    exit 1
fi
echo "sanitize: ThreadSanitizer and AddressSanitizer/UBSan runs are clean"
