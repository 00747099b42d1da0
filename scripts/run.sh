#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, starts the local reference server on 127.0.0.1:8787 and then the app; stops the
# server when the app exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The server keeps its database in the user's data folder.
build/server/velmora_server --listen 127.0.0.1:8787 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
build/host/velmora_todo "$@"
