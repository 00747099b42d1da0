#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every user-visible text of the app can be extracted for translation, and with
# --update writes the translation template. Fails when lupdate cannot place a tr() call in a
# context (a free function named tr, a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS), or
# when tr() or translate() is given a name that no QT_TR_NOOP or QT_TRANSLATE_NOOP marks.
#
# Usage: scripts/check-texts.sh [--update] [LUPDATE]
set -euo pipefail
cd "$(dirname "$0")/.."

update=0
if [[ ${1:-} == --update ]]; then
  update=1
  shift
fi
lupdate=${1:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
template=translations/velmora_todo.ts

scratch=$(mktemp -d -t velmora-texts.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The app's own sources: tests, fuzzers and the server (which speaks JSON, not to people) stay out.
find auth core host todo -name '*.cpp' -o -name '*.h' | grep -Ev '/(tests|fuzz)/' | sort \
  >"$scratch/sources.lst"

target=$scratch/velmora_todo.ts
((update)) && target=$PWD/$template
"$lupdate" -I . -locations relative -no-obsolete "@$scratch/sources.lst" -ts "$target" \
  >"$scratch/lupdate.out" 2>&1
failed=0
if grep -Ev '^(Updating |Scanning |    )' "$scratch/lupdate.out" >"$scratch/warnings"; then
  echo "lupdate cannot extract these texts:"
  cat "$scratch/warnings"
  failed=1
fi

# tr(name): the name must be marked where it is declared, or lupdate never sees its text.
xargs perl scripts/unmarked-texts.pl <"$scratch/sources.lst" || failed=1

((failed == 0)) && echo "every text can be extracted ($(grep -c '<message' "$target") texts)"
exit "$failed"
