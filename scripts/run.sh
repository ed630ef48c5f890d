#!/usr/bin/env bash
# Sets up a fresh machine, builds Kestro and runs it. Arguments go to kestro-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DKESTRO_BUILD_BENCH=OFF
if [ $# -eq 0 ]; then set -- "3d6 vs 2d8"; fi
exec build/release/kestro-cli "$@"
