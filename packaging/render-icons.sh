#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the hicolor PNG icons from the scalable logo (needs rsvg-convert from librsvg2-bin).
# Run after changing assets/hicolor/scalable/apps/velmora-todo.svg and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../assets/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" scalable/apps/velmora-todo.svg \
    -o "${size}x${size}/apps/velmora-todo.png"
done
