#!/usr/bin/env bash
# scripts/setup with stand-ins for the system: a user's id, the package
# database, sudo and apt-get. Each stand-in notes its call; none changes the
# machine.
set -euo pipefail
: "${DUOVAK_SOURCE_DIR:?DUOVAK_SOURCE_DIR must name the source tree}"
work=$(mktemp -d "${TMPDIR:-/tmp}/duovak-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Makes a PATH of stand-ins in $work/$1: id answers $2; dpkg-query calls a
# package installed when $3 is "all", else none; sudo is there when $4 is
# "sudo". Only these commands are on it.
stand_ins() {
    local bin="$work/$1"
    mkdir -p "$bin"
    printf '#!/bin/bash\necho %s\n' "$2" >"$bin/id"
    if [[ $3 == all ]]; then
        printf '#!/bin/bash\nprintf ii\n' >"$bin/dpkg-query"
    else
        printf '#!/bin/bash\nexit 1\n' >"$bin/dpkg-query"
    fi
    printf '#!/bin/bash\necho "apt-get $*" >>"%s"\n' "$work/calls" >"$bin/apt-get"
    if [[ $4 == sudo ]]; then
        printf '#!/bin/bash\necho "sudo $1" >>"%s"\nexec "$@"\n' "$work/calls" >"$bin/sudo"
    fi
    chmod +x "$bin"/*
    echo "$bin"
}

# name | id | installed | sudo | status | calls (first words, in order) |
# its one line of standard error (a pattern), or nothing there when empty
cases=(
    "user without sudo|1000|none|-|1||^scripts/setup: sudo is missing, .* run it as root, or install them: cmake ninja-build .* man-db$"
    "user with sudo|1000|none|sudo|0|sudo apt-get,apt-get update,sudo apt-get,apt-get install|"
    "root without sudo|0|none|-|0|apt-get update,apt-get install|"
    "all installed, no sudo|1000|all|-|0||"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name uid installed sudo status calls stderr <<<"$row"
    rm -f "$work/calls"
    bin=$(stand_ins "${name// /_}" "$uid" "$installed" "$sudo")
    got=0
    PATH="$bin" /bin/bash "$DUOVAK_SOURCE_DIR/scripts/setup" >"$work/out" 2>"$work/err" || got=$?
    [[ $got == "$status" ]] || fail "$name: status $got, not $status; it said: $(cat "$work/err")"
    seen=$( [[ -f "$work/calls" ]] && cut -d' ' -f1,2 "$work/calls" | paste -sd, || true)
    [[ $seen == "$calls" ]] || fail "$name: called '$seen', not '$calls'"
    if [[ -z $stderr ]]; then
        [[ ! -s "$work/err" ]] || fail "$name: said '$(cat "$work/err")'"
    else
        [[ $(wc -l <"$work/err") -eq 1 ]] && grep -Eq "$stderr" "$work/err" ||
            fail "$name: said '$(cat "$work/err")', not one line like '$stderr'"
    fi
    echo "$name: passed"
done
