#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The randomized multi-device sync test with every device talking to HAProxy in front of
# several velmora_server instances on one PostgreSQL database (round robin, health checks on
# GET /health). Cluster, instances and balancer run in a temporary folder and stop afterwards;
# no running service is needed. Exits non-zero when the devices do not converge, a change is
# lost, or an instance served no request.
#
# Usage: scripts/sync-through-balancer.sh [instances=3] [rounds=1]
# Environment: VELMORA_BUILD_DIR (default build), VELMORA_SYNC_SEED (first seed). Build the
# targets velmora_server and offline_tests first.
set -euo pipefail
cd "$(dirname "$0")/.."

instances=${1:-3}
rounds=${2:-1}
build=${VELMORA_BUILD_DIR:-build}
[[ $build == /* ]] || build=$PWD/$build
server_bin=$build/server/velmora_server
tests=$build/todo/features/offline/offline_tests
for binary in "$server_bin" "$tests"; do
  [ -x "$binary" ] || { echo "missing $binary: build velmora_server and offline_tests" >&2; exit 2; }
done

. scripts/scratch-services.sh
start_scratch_folder
start_scratch_postgres
server_ports=()
for _ in $(seq "$instances"); do
  start_server_instance "$pg_url"
done
start_balancer
echo "$instances instances on ports ${server_ports[*]} behind 127.0.0.1:$balancer_port"

status=0
QT_QPA_PLATFORM=offscreen VELMORA_SERVER_BIN=$server_bin VELMORA_SYNC_SERVER_PORT=$balancer_port \
  VELMORA_SYNC_ROUNDS=$rounds "$tests" --gtest_filter='RandomSyncTest.*' || status=1

for n in $(seq 0 $((instances - 1))); do
  served=$(grep -c '^[A-Z]* /api/' "$scratch/server-$n.log" || true)
  errors=$(grep -c ' 5[0-9][0-9] ' "$scratch/server-$n.log" || true)
  echo "instance $n: $served requests, $errors server errors"
  [ "$served" -gt 0 ] && [ "$errors" -eq 0 ] || status=1
done
exit $status
