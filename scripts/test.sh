#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test offscreen, then checks the Debian packages; exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j"$(nproc)"
# The Debian packages made from this build, unpacked into a scratch root and started.
bash packaging/check-packages.sh build
