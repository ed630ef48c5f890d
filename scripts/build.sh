#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# A new tree is RelWithDebInfo unless the options say otherwise; a tree keeps its type.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
