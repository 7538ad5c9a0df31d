#!/bin/sh
# Sets up and builds the suite, then starts orvane from its program folder.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
"$here/scripts/setup.sh" "$build"
exec "$build/programs/orvane/orvane" "$@"
