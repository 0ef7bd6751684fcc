#!/usr/bin/env bash
# Runs one libFuzzer target for ctest.
#   run_target.sh BINARY SEEDS WORK runs N     the seeds, then N inputs made
#                                              from them with a fixed random
#                                              seed, from an empty work
#                                              folder: a fixed amount of work
#                                              that no load can cut short, so
#                                              only a real finding fails it
#   run_target.sh BINARY SEEDS WORK seconds N  N seconds of fuzzing that keeps
#                                              what it finds in WORK, under the
#                                              limits every decoder must meet:
#                                              a second and 256 MB an input; a
#                                              slow unit fails it too
set -euo pipefail
binary=$1 seeds=$2 work=$3 mode=$4 amount=$5
case $mode in
runs)
    rm -rf "$work"
    mkdir -p "$work"
    # The unit limit is wide: this step proves that the seeds and their
    # neighbours neither crash nor hang, whatever else loads the machine.
    exec "$binary" -seed=1 -runs="$amount" -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$work-" -print_final_stats=1 "$work" "$seeds"
    ;;
seconds)
    mkdir -p "$work"
    log=$work.log
    # ASan's quarantine of freed memory would count against the RSS limit.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
    export ASAN_OPTIONS
    # Fuzzing runs in a row of child processes (libFuzzer's -fork), each on a
    # sample of the corpus from one band of sizes, so the limit of 256 MB
    # meets an input and not what one process gathers over minutes:
    # libFuzzer's copies of hundreds of inputs of up to a megabyte, ASan's
    # stacks of every allocation and the pages its allocator keeps. A crash,
    # a timeout or running out of memory stops it and shows the child's log;
    # a slow unit is kept under the artifact prefix, as without -fork.
    stamp=$(mktemp)
    trap 'rm -f "$stamp"' EXIT
    status=0
    /usr/bin/time -f 'peak RSS of one process: %M KB' \
        "$binary" -fork=1 -fork_corpus_groups=1 -ignore_crashes=0 -ignore_ooms=0 \
        -ignore_timeouts=0 -max_total_time="$amount" -timeout=1 -rss_limit_mb=256 \
        -report_slow_units=1 -artifact_prefix="$work-" "$work" "$seeds" 2>&1 | tee "$log" ||
        status=$?
    [[ $status -eq 0 ]] || exit "$status"
    slow=$(find "$(dirname "$work")" -maxdepth 1 -name "$(basename "$work")-slow-unit-*" -newer "$stamp")
    if [[ -n "$slow" ]]; then
        echo "slow unit found: $slow" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: run_target.sh BINARY SEEDS WORK runs|seconds N" >&2
    exit 2
    ;;
esac
