#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Load figures of the reference server: bench/server/server_load's simulated devices against
#  1. one instance on SQLite,
#  2. one instance on PostgreSQL,
#  3. two instances on one PostgreSQL database behind HAProxy (round robin).
# Each set-up starts fresh in a temporary folder and stops afterwards. Exits non-zero when a
# run had errors or lost a change. The machine's load is printed with the figures: the load
# generator runs on the same machine, so compare figures taken under the same conditions.
#
# Usage: scripts/server-load.sh [devices=50] [seconds=60]
# Environment: VELMORA_BUILD_DIR (default build). Build velmora_server and server_load first.
set -euo pipefail
cd "$(dirname "$0")/.."

devices=${1:-50}
seconds=${2:-60}
build=${VELMORA_BUILD_DIR:-build}
[[ $build == /* ]] || build=$PWD/$build
server_bin=$build/server/velmora_server
load_bin=$build/bench/server/server_load
for binary in "$server_bin" "$load_bin"; do
  [ -x "$binary" ] || { echo "missing $binary: build velmora_server and server_load" >&2; exit 2; }
done

. scripts/scratch-services.sh
status=0

measure() {
  local name=$1 port=$2
  echo "== $name (load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores)"
  "$load_bin" --port "$port" --devices "$devices" --seconds "$seconds" || status=1
}

start_scratch_folder
server_ports=()
start_server_instance "$scratch/server.db"
measure "SQLite, one instance" "${server_ports[0]}"
stop_scratch_services

start_scratch_folder
start_scratch_postgres
server_ports=()
start_server_instance "$pg_url"
measure "PostgreSQL, one instance" "${server_ports[0]}"
start_server_instance "$pg_url"
start_balancer
measure "PostgreSQL, two instances behind HAProxy" "$balancer_port"
stop_scratch_services
exit $status
