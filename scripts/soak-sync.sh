#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak of the sync engine, outside the regular test run:
#  1. the randomized sync test for N seeds, each seed in its own process, a few at a time,
#     optionally beside busy processes that load the machine (timing faults show under load);
#  2. the crash-safety test with many kills of its child process.
# Prints every failing seed (replay one with VELMORA_SYNC_SEED=<seed> and VELMORA_SYNC_ROUNDS as
# printed) and keeps the output of each failure; prints the seeds per second achieved; exits
# non-zero when anything failed.
#
# Usage: scripts/soak-sync.sh [--load N] [--rounds R] [--jobs J] [seeds=300]
#                             [first-seed=20270101] [kills=200]
#   --load N    N busy processes (shell loops) for the soak's duration, ended when it ends,
#               also on Ctrl+C (default 0)
#   --rounds R  rounds per seed process, same as VELMORA_SYNC_ROUNDS; seed processes then start
#               R apart, so that no round runs twice (default 1)
#   --jobs J    seed processes at a time, same as VELMORA_SOAK_JOBS (default 2)
# Environment: VELMORA_SOAK_JOBS, VELMORA_SYNC_ROUNDS, VELMORA_BUILD_DIR (default build),
# VELMORA_SOAK_LOGS (default a new temporary folder). Options win over the environment.
# Build the targets offline_tests and velmora_server first.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n 's/^# \{0,1\}//;/^Usage:/,/^Build/p' "$0" >&2
  exit 2
}

whole_number() {
  [[ $2 =~ ^[0-9]+$ ]] || { echo "$1 needs a whole number, got '$2'" >&2; usage; }
}

load=0
rounds=${VELMORA_SYNC_ROUNDS:-1}
jobs=${VELMORA_SOAK_JOBS:-2}
positional=()
while (($#)); do
  case $1 in
    --load | --rounds | --jobs)
      (($# >= 2)) || { echo "$1 needs a value" >&2; usage; }
      whole_number "$1" "$2"
      case $1 in
        --load) load=$2 ;;
        --rounds) rounds=$2 ;;
        --jobs) jobs=$2 ;;
      esac
      shift 2
      ;;
    -h | --help) usage ;;
    -*) echo "unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
seeds=${positional[0]:-300}
first=${positional[1]:-20270101}
kills=${positional[2]:-200}
for value in "$seeds" "$first" "$kills" "$rounds" "$jobs"; do
  whole_number "an argument" "$value"
done
((rounds >= 1 && jobs >= 1)) || { echo "rounds and jobs must be at least 1" >&2; usage; }

build=${VELMORA_BUILD_DIR:-build}
[[ $build == /* ]] || build=$PWD/$build
tests="$build/todo/features/offline/offline_tests"
logs=${VELMORA_SOAK_LOGS:-$(mktemp -d -t velmora-soak.XXXXXX)}
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
export VELMORA_SERVER_BIN=${VELMORA_SERVER_BIN:-$build/server/velmora_server}
export VELMORA_SYNC_ROUNDS=$rounds
for binary in "$tests" "$VELMORA_SERVER_BIN"; do
  if [[ ! -x $binary ]]; then
    echo "missing $binary: build offline_tests and velmora_server first" >&2
    exit 2
  fi
done

# The busy processes go with the script, however it ends.
hogs=()
stop_load() {
  ((${#hogs[@]})) && kill "${hogs[@]}" 2>/dev/null
  hogs=()
}
trap stop_load EXIT
trap 'stop_load; trap - INT; kill -INT $$' INT
trap 'stop_load; exit 143' TERM
for ((i = 0; i < load; ++i)); do
  bash -c 'while :; do :; done' &
  hogs+=($!)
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

echo "randomized sync test: $seeds seeds from $first, $rounds round(s) each, $jobs at a time," \
  "$load busy processes; logs in $logs"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A per-second rate with two decimals, from a count and milliseconds.
rate() { local centi=$(($1 * 100000 / ($2 > 0 ? $2 : 1))); printf '%d.%02d' $((centi / 100)) $((centi % 100)); }
started=$(now_ms)
seq "$first" "$rounds" $((first + (seeds - 1) * rounds)) | xargs -P "$jobs" -I{} bash -c 'run_seed {}'
elapsed=$(($(now_ms) - started))
failures=$(find "$logs" -name 'seed-*.log' | wc -l)
echo "seeds: $seeds run ($((seeds * rounds)) rounds), $failures failed, $((elapsed / 1000)) s," \
  "$(rate "$seeds" "$elapsed") seeds/s, $(rate $((seeds * rounds)) "$elapsed") rounds/s"
stop_load

crash_failed=0
if ((kills > 0)); then
  echo "crash safety: $kills kills"
  if VELMORA_CRASH_KILLS=$kills "$tests" --gtest_filter='CrashSafetyTest.*' \
      >"$logs/crash.log" 2>&1; then
    grep -E 'kills|PASSED' "$logs/crash.log" | tail -2
  else
    crash_failed=1
    echo "FAILED crash safety, see $logs/crash.log"
  fi
fi

((failures == 0 && crash_failed == 0))
