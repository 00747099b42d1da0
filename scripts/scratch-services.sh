# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts that need PostgreSQL, several server instances and HAProxy for a while:
# everything lives in one temporary folder and stops with stop_scratch_services (set as an EXIT
# trap by start_scratch_folder). Needs the Debian packages postgresql and haproxy.

scratch_pids=()

start_scratch_folder() {
  scratch=$(mktemp -d -t velmora-scratch.XXXXXX)
  chmod 755 "$scratch"
  trap stop_scratch_services EXIT
}

# A port of 127.0.0.1 that nothing listens on, below the range the kernel gives outgoing
# connections (their local ports can't be bound either, and a connect can't see them).
free_port() {
  local port low
  low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
  while :; do
    port=$((10000 + RANDOM % (low - 10000)))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# PostgreSQL refuses to run as root: then it runs as the postgres system user.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Starts a throw-away cluster with one database "velmora"; sets pg_url to its libpq address
# (TCP on 127.0.0.1, no password: trust authentication inside the scratch folder only).
start_scratch_postgres() {
  local bin port
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  port=$(free_port)
  mkdir "$scratch/pg"
  [ "$(id -u)" -ne 0 ] || chown postgres: "$scratch/pg"
  (cd / && as_postgres "$bin/initdb" -D "$scratch/pg/data" -U velmora -A trust -E UTF8 \
    --locale=C --no-sync >"$scratch/initdb.log")
  (cd / && as_postgres "$bin/pg_ctl" -D "$scratch/pg/data" -l "$scratch/pg/server.log" -w \
    -o "-p $port -k $scratch/pg -c listen_addresses=127.0.0.1 -c max_connections=300" start \
    >/dev/null) || { cat "$scratch/pg/server.log" >&2; return 1; }
  pg_stop=("$bin/pg_ctl" -D "$scratch/pg/data" -m fast -w stop)
  pg_url="postgresql://velmora@127.0.0.1:$port/velmora"
  "$bin/createdb" -h 127.0.0.1 -p "$port" -U velmora velmora
}

# Starts one velmora_server on a free port of 127.0.0.1 on the database; appends its port to
# server_ports. Behind a balancer every connection comes from one address, so the limit of
# connections per address is raised, and the balancer names the client for sign-in back-off.
start_server_instance() {
  local db=$1 n=${#scratch_pids[@]} line
  "$server_bin" --host 127.0.0.1 --port 0 --db "$db" --connections-per-address 4096 \
    --trusted-proxy 127.0.0.1 \
    >"$scratch/server-$n.out" 2>"$scratch/server-$n.log" &
  scratch_pids+=($!)
  for _ in $(seq 100); do
    # The server may not have made its output file yet.
    line=$(head -n 1 "$scratch/server-$n.out" 2>/dev/null || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  [[ $line == "listening on "* ]] || { echo "server $n did not start: $(cat "$scratch/server-$n.log")" >&2; return 1; }
  server_ports+=("${line##*:}")
}

# HAProxy on a free port in front of the instances of server_ports: round robin, each checked
# with GET /health. Sets balancer_port. A port taken between the check and the bind is
# tried again with another.
start_balancer() {
  local attempt
  for attempt in 1 2 3 4 5; do
    start_balancer_once && return 0
    kill "${scratch_pids[-1]}" 2>/dev/null || true
    unset 'scratch_pids[-1]'
  done
  echo "HAProxy did not answer: $(cat "$scratch/haproxy.log")" >&2
  return 1
}

start_balancer_once() {
  local i=0
  balancer_port=$(free_port)
  {
    printf 'global\n  maxconn 4096\n'
    printf 'defaults\n  mode http\n  option forwardfor\n  timeout connect 5s\n  timeout client 120s\n'
    printf '  timeout server 120s\n  timeout check 10s\n  retries 3\n  option redispatch\n'
    printf 'frontend api\n  bind 127.0.0.1:%s\n  default_backend velmora\n' "$balancer_port"
    printf 'backend velmora\n  balance roundrobin\n  option httpchk GET /health\n'
    printf '  http-check expect status 200\n'
    for port in "${server_ports[@]}"; do
      printf '  server s%s 127.0.0.1:%s check inter 2s fall 3 rise 1\n' $((i++)) "$port"
    done
  } >"$scratch/haproxy.cfg"
  haproxy -f "$scratch/haproxy.cfg" -db >"$scratch/haproxy.log" 2>&1 &
  scratch_pids+=($!)
  for _ in $(seq 100); do
    curl -fs "http://127.0.0.1:$balancer_port/health" >/dev/null && return 0
    kill -0 "${scratch_pids[-1]}" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_scratch_services() {
  local pid
  for pid in "${scratch_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${scratch_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  scratch_pids=()
  server_ports=()
  if [ -n "${pg_stop+x}" ]; then
    (cd / && as_postgres "${pg_stop[@]}" >/dev/null 2>&1) ||
      kill -INT "$(head -n 1 "$scratch/pg/data/postmaster.pid" 2>/dev/null)" 2>/dev/null || true
    unset pg_stop
  fi
  [ -z "${scratch:-}" ] || rm -rf "$scratch"
}
