#!/usr/bin/env bash
# Sets up a fresh machine, builds the optimised Release configuration of Kestro and
# starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=${JOBS:-6} scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_BENCH=OFF
exec build/release/src/app/kestro "$@"
