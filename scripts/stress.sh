#!/bin/bash
# Runs a test program many times, some runs at once, and counts the runs that
# failed: a non-zero exit, a crash, or a hang past the time limit.
#   stress.sh NAME RUNS PARALLEL LOGDIR PROGRAM [ARGUMENTS...]
# The output of every failed run is kept in LOGDIR/NAME-RUN.log.
set -u
name=$1 runs=$2 parallel=$3 logs=$4
shift 4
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
	echo "  $log: $(grep -m1 -E 'FAILED|Failure|Segmentation|Abort|lost the connection|Terminated|error' "$log" || tail -n1 "$log")"
done
exit 0
