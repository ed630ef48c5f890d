#!/usr/bin/env bash
# Sets up a fresh machine, builds Kestro and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=${JOBS:-6} scripts/build.sh build/release -DKESTRO_BUILD_BENCH=OFF
exec build/release/src/app/kestro "$@"
