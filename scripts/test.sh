#!/bin/sh
# Sets up and builds the suite, then runs every test; exits non-zero on any failure.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
"$here/scripts/setup.sh" "$build"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
