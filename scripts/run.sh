#!/usr/bin/env bash
# Builds, starts the local reference server on 127.0.0.1:8787 and then the app; stops the
# server when the app exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/velmora-server"
mkdir -p "$data_dir"
server_pid=""
if [ -x build/server/velmora_server ]; then
  build/server/velmora_server --host 127.0.0.1 --port 8787 --db "$data_dir/server.sqlite" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
fi
build/host/velmora_todo "$@"
