#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a packager would, from a finished build folder (default: build): the launcher entry
# and the AppStream metadata are valid, the two Debian packages build with computed dependencies
# and pass lintian without an error or a warning, unpacked into a scratch root their files lie
# where the launcher and systemd look, the app starts from its launcher entry's Exec line and
# answers --help, the server answers --help and serves, and every place that names the version
# (the packages, both programs' --version, the manual pages, the AppStream release, the changelog)
# names the build's one version.
# Usage: bash packaging/check-packages.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-build}")
[ -f "$build_dir/CPackConfig.cmake" ] || { echo "no configured build in $build_dir" >&2; exit 2; }
bash scripts/install-deps.sh

scratch=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
root=$scratch/root
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "-- [${SECONDS}s] $*"; }

step "launcher entry and AppStream metadata"
desktop-file-validate assets/velmora-todo.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$build_dir/packaging/org.velmora.todo.metainfo.xml" ||
  fail "appstreamcli validate"

step "building the packages"
(cd "$scratch" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; exit 1; }
if grep -i "warning" "$scratch/cpack.log" >&2; then fail "cpack warned"; fi
app_deb=$(echo "$scratch"/out/velmora-todo_*.deb)
server_deb=$(echo "$scratch"/out/velmora-server_*.deb)
if [ ! -f "$app_deb" ] || [ ! -f "$server_deb" ]; then
  ls "$scratch/out" >&2
  exit 1
fi

step "package metadata"
expect_depends() {
  local deb=$1 depends
  shift
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in "$@"; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" ||
      fail "$(basename "$deb") does not depend on $package: $depends"
  done
}
expect_depends "$app_deb" libqt6widgets6 libqt6network6 libqt6svg6 libssl3 libsqlite3-0 libc6
expect_depends "$server_deb" libsqlite3-0 libssl3 libsodium23 libc6 adduser
for deb in "$app_deb" "$server_deb"; do
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
    fail "$(basename "$deb") holds files not owned by root"
  if dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -Ev '^\./(usr/.*)?$'; then
    fail "$(basename "$deb") installs outside /usr"
  fi
done

step "lintian"
# Errors and warnings fail the check; informational tags do not.
lintian --fail-on error,warning "$app_deb" "$server_deb" ||
  fail "lintian found errors or warnings"

step "files where the launcher and systemd look"
dpkg-deb -x "$app_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
expect_file() {
  [ -f "$root/$1" ] || fail "missing /$1"
}
expect_file usr/bin/velmora_todo
# The private library's folder, multiarch where the build knows the architecture.
private_lib=$(cd "$root" && find usr/lib -path '*/velmora-todo/libApp.so' | head -n 1)
[ -n "$private_lib" ] || fail "missing /usr/lib/.../velmora-todo/libApp.so"
expect_file usr/share/applications/velmora-todo.desktop
expect_file usr/share/metainfo/org.velmora.todo.metainfo.xml
expect_file usr/share/icons/hicolor/scalable/apps/velmora-todo.svg
for size in 16 22 24 32 48 64 128 256 512; do
  png=usr/share/icons/hicolor/${size}x${size}/apps/velmora-todo.png
  expect_file "$png"
  if [ -f "$root/$png" ] && ! file -b "$root/$png" | grep -q "PNG image data, $size x $size"; then
    fail "/$png is not a $size x $size PNG"
  fi
done
expect_file usr/share/man/man1/velmora_todo.1.gz
for package in velmora-todo velmora-server; do
  expect_file "usr/share/doc/$package/copyright"
  expect_file "usr/share/doc/$package/changelog.gz"
done
expect_file usr/bin/velmora_server
expect_file usr/share/man/man1/velmora_server.1.gz
expect_file usr/lib/sysusers.d/velmora-server.conf
unit=
for folder in lib/systemd/system usr/lib/systemd/system; do
  [ ! -f "$root/$folder/velmora-server.service" ] || unit=$root/$folder/velmora-server.service
done
[ -n "$unit" ] || fail "missing the systemd unit velmora-server.service"
gzip -t "$root/usr/share/man/man1/velmora_server.1.gz" || fail "the man page is not gzip"

desktop=$root/usr/share/applications/velmora-todo.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the launcher's Exec=$exec_line is not in /usr/bin"
[ "$icon" = velmora-todo ] || fail "the launcher's Icon=$icon has no icon file"
grep -q '<launchable type="desktop-id">velmora-todo.desktop</launchable>' \
  "$root/usr/share/metainfo/org.velmora.todo.metainfo.xml" ||
  fail "the metainfo does not name the launcher entry"
if [ -n "$unit" ]; then
  exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
  [ -x "$root${exec_start%% *}" ] || fail "the unit's ExecStart=$exec_start is not installed"
  unit_user=$(sed -n 's/^User=//p' "$unit")
  grep -Eq "^u $unit_user " "$root/usr/lib/sysusers.d/velmora-server.conf" ||
    fail "the unit's User=$unit_user is not made by sysusers.d"
fi

step "run paths"
run_paths() { readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\1 \2/p'; }
[ "$(run_paths "$root/usr/bin/velmora_todo")" = "RUNPATH \$ORIGIN/../$(dirname "${private_lib#usr/}")" ] ||
  fail "velmora_todo run path: $(run_paths "$root/usr/bin/velmora_todo")"
for binary in "$private_lib" usr/bin/velmora_server; do
  [ -z "$(run_paths "$root/$binary")" ] || fail "/$binary has a run path: $(run_paths "$root/$binary")"
done
ldd "$root/usr/bin/velmora_todo" >"$scratch/ldd.txt"
if grep "not found" "$scratch/ldd.txt"; then fail "velmora_todo misses libraries"; fi
loaded=$(sed -n 's/^\s*libApp\.so => \(\S*\) .*/\1/p' "$scratch/ldd.txt")
if [ -z "$loaded" ] ||
  [ "$(realpath "$loaded")" != "$(realpath "$root/$private_lib")" ]; then
  fail "velmora_todo does not load the packaged libApp.so but ${loaded:-none}"
fi

step "the unpacked app starts from its launcher entry"
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
set +e
# Run by name as the launcher would; a private home keeps this run's settings apart.
env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" XDG_CACHE_HOME="$scratch/home/.cache" \
  XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen PATH="$root/usr/bin:$PATH" \
  timeout 8 sh -c "exec $exec_line" >"$scratch/app.log" 2>&1
status=$?
set -e
# 124: still running when timeout stopped it.
[ "$status" -eq 124 ] || { cat "$scratch/app.log" >&2; fail "the app ended on start with status $status"; }

"$root/usr/bin/velmora_todo" --help | grep -q "^Usage: velmora_todo" || fail "velmora_todo --help"

step "one version everywhere"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
[ -n "$version" ] || fail "CPackConfig.cmake names no package version"
expect_version() {
  [ "$2" = "$version" ] || fail "$1 says ${2:-nothing}, the build is $version"
}
for deb in "$app_deb" "$server_deb"; do
  expect_version "$(basename "$deb")" "$(dpkg-deb -f "$deb" Version)"
done
expect_version "velmora_todo --version" "$("$root/usr/bin/velmora_todo" --version | sed -n 's/^velmora_todo //p')"
expect_version "velmora_server --version" \
  "$("$root/usr/bin/velmora_server" --version | sed -n 's/^velmora_server //p')"
for page in velmora_todo velmora_server; do
  expect_version "the manual page $page.1" "$(zcat "$root/usr/share/man/man1/$page.1.gz" |
    sed -n 's/^\.TH .* "Velmora Todo \([^"]*\)" .*/\1/p')"
done
expect_version "the AppStream release" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$root/usr/share/metainfo/org.velmora.todo.metainfo.xml" | head -n 1)"
for package in velmora-todo velmora-server; do
  expect_version "the changelog of $package" "$(zcat "$root/usr/share/doc/$package/changelog.gz" |
    sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')"
done

step "the unpacked server"
"$root/usr/bin/velmora_server" --help | grep -q "^Usage: velmora_server" || fail "velmora_server --help"
"$root/usr/bin/velmora_server" --db "$scratch/server/server.db" --listen 127.0.0.1:0 \
  >"$scratch/server.out" 2>"$scratch/server.err" &
server_pid=$!
for _ in $(seq 300); do
  grep -q "^listening on " "$scratch/server.out" && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
address=$(sed -n 's/^listening on //p' "$scratch/server.out")
if [ -z "$address" ]; then
  cat "$scratch/server.err" >&2
  fail "velmora_server did not start"
else
  # A new account signs in, against the unpacked binary and its SQLite store.
  account='{"email":"packager@example.org","password":"correct horse"}'
  for request in register login; do
    answer=$(curl -s --max-time 60 -X POST -H 'Content-Type: application/json' -d "$account" \
      "http://$address/api/v1/auth/$request")
    grep -q '"token"' <<<"$answer" || fail "velmora_server $request answered: $answer"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "packages are fine: $(basename "$app_deb") $(basename "$server_deb")"
