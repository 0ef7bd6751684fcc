#!/usr/bin/env bash
# The command line answers without a display: --help and --version end with
# status 0, a wrong option or argument prints the usage and ends with 2, and
# the version is the build's (project(VERSION) in CMake).
source "$(dirname "$0")/lib.sh"
: "${DUOVAK_VERSION:?DUOVAK_VERSION must give the version of project()}"

# No display of any kind: a window would make the program abort.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$DUOVAK_BIN" "$@" \
        >"$E2E_WORK/out" 2>"$E2E_WORK/err" && status=0 || status=$?
}
expect() { # status, what
    [[ $status == "$1" ]] || fail "$2: status $status, not $1; stderr: $(cat "$E2E_WORK/err")"
}

for option in --help -h -help; do
    run "$option"
    expect 0 "$option"
    grep -q '^Usage: duovak \[options\]' "$E2E_WORK/out" || fail "$option prints no usage: $(cat "$E2E_WORK/out")"
    grep -q -- '--version' "$E2E_WORK/out" || fail "$option does not name --version"
    [[ ! -s $E2E_WORK/err ]] || fail "$option wrote to standard error: $(cat "$E2E_WORK/err")"
done

for option in --version -v; do
    run "$option"
    expect 0 "$option"
    [[ $(cat "$E2E_WORK/out") == "duovak $DUOVAK_VERSION" ]] ||
        fail "$option says '$(cat "$E2E_WORK/out")', not 'duovak $DUOVAK_VERSION'"
done
# Qt's own options may come along.
run -platform xcb --version
expect 0 "-platform xcb --version"

for wrong in --bogus -x "--platform" picture.jpg; do
    run "$wrong"
    expect 2 "'$wrong'"
    grep -q '^Usage: duovak \[options\]' "$E2E_WORK/err" || fail "'$wrong' prints no usage: $(cat "$E2E_WORK/err")"
    [[ ! -s $E2E_WORK/out ]] || fail "'$wrong' wrote to standard output"
done
echo "command line: passed"
