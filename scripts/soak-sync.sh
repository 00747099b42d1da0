#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak of the sync engine, outside the regular test run:
#  1. the randomized sync test for N seeds, each seed in its own process, a few at a time;
#  2. the crash-safety test with many kills of its child process.
# Prints every failing seed (replay one with VELMORA_SYNC_SEED=<seed>) and keeps the output of
# each failure; exits non-zero when anything failed.
#
# Usage: scripts/soak-sync.sh [seeds=300] [first-seed=20270101] [kills=200]
# Environment: VELMORA_SOAK_JOBS (processes at a time, default 2), VELMORA_SYNC_ROUNDS (rounds
# per seed, default 1), VELMORA_BUILD_DIR (default build), VELMORA_SOAK_LOGS (default a new
# temporary folder). Build the targets offline_tests and velmora_server first.
set -uo pipefail
cd "$(dirname "$0")/.."

seeds=${1:-300}
first=${2:-20270101}
kills=${3:-200}
jobs=${VELMORA_SOAK_JOBS:-2}
build=${VELMORA_BUILD_DIR:-build}
[[ $build == /* ]] || build=$PWD/$build
tests="$build/todo/features/offline/offline_tests"
logs=${VELMORA_SOAK_LOGS:-$(mktemp -d -t velmora-soak.XXXXXX)}
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
export VELMORA_SERVER_BIN=${VELMORA_SERVER_BIN:-$build/server/velmora_server}
for binary in "$tests" "$VELMORA_SERVER_BIN"; do
  if [[ ! -x $binary ]]; then
    echo "missing $binary: build offline_tests and velmora_server first" >&2
    exit 2
  fi
done

run_seed() {
  local seed=$1
  if VELMORA_SYNC_SEED=$seed "$tests" --gtest_filter='RandomSyncTest.*' \
      >"$logs/seed-$seed.log" 2>&1; then
    rm -f "$logs/seed-$seed.log"
  else
    echo "FAILED seed $seed (exit $?)"
  fi
}
export -f run_seed
export tests logs

echo "randomized sync test: $seeds seeds from $first, $jobs at a time; logs in $logs"
started=$(date +%s)
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c 'run_seed {}'
failures=$(find "$logs" -name 'seed-*.log' | wc -l)
echo "seeds: $seeds run, $failures failed, $(( $(date +%s) - started )) s"

crash_failed=0
if (( kills > 0 )); then
  echo "crash safety: $kills kills"
  if VELMORA_CRASH_KILLS=$kills "$tests" --gtest_filter='CrashSafetyTest.*' \
      >"$logs/crash.log" 2>&1; then
    grep -E 'kills|PASSED' "$logs/crash.log" | tail -2
  else
    crash_failed=1
    echo "FAILED crash safety, see $logs/crash.log"
  fi
fi

(( failures == 0 && crash_failed == 0 ))
