#!/bin/bash
# Runs tests many times and counts the runs that failed: a non-zero exit, a
# crash, or a hang past the time limit (STRESS_TIMEOUT seconds).
#   stress.sh program NAME RUNS PARALLEL LOGDIR PROGRAM [ARGUMENTS...]
#       runs the program RUNS times, PARALLEL at once
#   stress.sh ctest NAME RUNS PARALLEL LOGDIR BUILD LABEL
#       runs the tests of that label RUNS times, each test in its own process
#       as ctest runs them, PARALLEL tests at once
# The output of every failed run is kept in LOGDIR/NAME-RUN.log.
set -u
mode=$1 name=$2 runs=$3 parallel=$4 logs=$5
shift 5
limit=${STRESS_TIMEOUT:-600}
mkdir -p "$logs"
rm -f "$logs/$name"-*.log
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
	local i=$1
	shift
	# A crash is reported into the run's log, not on the terminal.
	if ! bash -c 'timeout -k 10 "$0" "$@"; exit $?' "$limit" "$@" >"$work/$i.log" 2>&1; then
		mv "$work/$i.log" "$logs/$name-$i.log"
	else
		rm -f "$work/$i.log"
	fi
}

summary() {
	echo "  $1: $(grep -m1 -E 'FAILED|Failure|Segmentation|Abort|lost the connection|Terminated|error' "$1" ||
		tail -n1 "$1")"
}

if [ "$mode" = ctest ]; then
	build=$1 label=$2
	# The failed tests as ctest lists them at the end.
	listed='^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)\)'
	failedTests=0
	for ((i = 1; i <= runs; i++)); do
		ctest --test-dir "$build" -L "$label" -j "$parallel" --timeout "$limit" \
			--output-on-failure >"$work/$i.log" 2>&1
		if grep -q "100% tests passed" "$work/$i.log"; then
			rm -f "$work/$i.log"
		else
			mv "$work/$i.log" "$logs/$name-$i.log"
			failedTests=$((failedTests + $(grep -cE "$listed" "$logs/$name-$i.log")))
		fi
	done
	failed=$(find "$logs" -name "$name-*.log" | wc -l)
	echo "$name: $failed of $runs runs failed ($failedTests failed tests)"
	for log in $(find "$logs" -name "$name-*.log" | sort -V | head -5); do
		grep -E "$listed" "$log" | sed "s|^|  $log:|"
	done
	exit 0
fi

active=0
for ((i = 1; i <= runs; i++)); do
	run "$i" "$@" &
	active=$((active + 1))
	if ((active >= parallel)); then
		wait -n
		active=$((active - 1))
	fi
done
wait

failed=$(find "$logs" -name "$name-*.log" | wc -l)
echo "$name: $failed of $runs runs failed"
for log in $(find "$logs" -name "$name-*.log" | sort -V | head -5); do
	summary "$log"
done
exit 0
