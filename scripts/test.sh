#!/bin/sh
# Sets up and builds the suite, then runs every test; exits non-zero on any failure.
# Usage: scripts/test.sh [--sanitize] [--fuzz]
#   --sanitize  also builds build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
#               and runs every test there; any sanitizer report fails the run
#   --fuzz      also runs every fuzz target for a bounded number of inputs (fuzz/run)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=no
fuzz=no
for arg in "$@"; do
    case $arg in
        --sanitize) sanitize=yes ;;
        --fuzz) fuzz=yes ;;
        *) echo "usage: $0 [--sanitize] [--fuzz]" >&2; exit 2 ;;
    esac
done

build=$here/build
"$here/scripts/setup.sh" "$build"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)")

if [ "$sanitize" = yes ]; then
    asan=$here/build-asan
    "$here/scripts/setup.sh" "$asan" -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON
    # Reports go to files, so that one from a program a test starts counts as well.
    logs=$asan/sanitizer-reports
    rm -rf "$logs" && mkdir -p "$logs"
    ASAN_OPTIONS="abort_on_error=1:halt_on_error=1:detect_leaks=1:log_path=$logs/report"
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/report"
    # The programs carry scripts/lsan.supp themselves (cmake/Sanitizer.cmake).
    LSAN_OPTIONS="print_suppressions=0"
    export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
    status=0
    (cd "$asan" && ctest --output-on-failure --parallel "$(nproc)") || status=1
    if [ -n "$(ls -A "$logs")" ]; then
        cat "$logs"/*
        echo "Sanitizer reports: see above ($logs)" >&2
        status=1
    fi
    [ "$status" -eq 0 ] || exit 1
fi

if [ "$fuzz" = yes ]; then
    "$here/fuzz/run"
fi
