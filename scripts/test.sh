#!/usr/bin/env bash
# Builds and runs every test offscreen; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j"$(nproc)"
