#!/usr/bin/env bash
# Two builds' sorimal-cli must write the same bytes: lines of running text
# from bench/corpus.txt, with and without its spaces, of 10 k, 100 k and 1 M
# characters, converted in every output mode, and the reports compared too.
# Both must exit 0 every time.
#   scripts/compare_builds.sh BUILD_A BUILD_B [SIZE...]
# SIZE is a number of characters; the default is 10000 100000 1000000.
set -euo pipefail
cd "$(dirname "$0")/.."
a=$1/cli/sorimal-cli
b=$2/cli/sorimal-cli
builds="$1 and $2"
shift 2
sizes=("$@")
((${#sizes[@]})) || sizes=(10000 100000 1000000)

export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An empty user folder, so that the lists and the report's links are the
# shipped ones whatever this machine's user has.
export APPDATA=$work/user
tables=$PWD/data/Tbl

# The modes, by name: the options of each.
names=(plain json trace field-mid whole report standard-json)
declare -A options=(
  [plain]=""
  [json]="--json"
  [trace]="--trace"
  [field-mid]="--field mid"
  [whole]="--whole"
  [report]="--report"
  [standard-json]="--standard --json"
)

# One line of n characters: the corpus repeated, cut at n.
line_of() {
  local n=$1 spaces=$2 text s=""
  if [ "$spaces" = with ]; then
    text=$(tr '\n' ' ' <bench/corpus.txt)
  else
    text=$(tr -d ' \n' <bench/corpus.txt)
  fi
  while ((${#s} < n)); do s+=$text; done
  printf '%s\n' "${s:0:n}"
}

# Runs one build in one mode; its output goes to $work/out-TAG, the report
# to $work/report-TAG.
run() {
  local cli=$1 tag=$2 mode=$3 input=$4 status=0
  local -a opts
  read -r -a opts <<<"${options[$mode]}"
  if [ "$mode" = report ]; then opts+=("$work/report-$tag.html"); fi
  "$cli" --tables "$tables" "${opts[@]}" <"$input" >"$work/out-$tag" 2>"$work/err-$tag" || status=$?
  if ((status != 0)) || [ -s "$work/err-$tag" ]; then
    echo "compare_builds: $cli ${opts[*]} on $(basename "$input"): exit $status" >&2
    head -c 2000 "$work/err-$tag" >&2
    return 1
  fi
}

failed=0
for n in "${sizes[@]}"; do
  for spaces in with without; do
    input=$work/line-$n-${spaces}-spaces.txt
    line_of "$n" "$spaces" >"$input"
    start=$SECONDS
    for mode in "${names[@]}"; do
      # The two at once, one core each.
      run "$a" a "$mode" "$input" &
      first=$!
      status=0
      run "$b" b "$mode" "$input" || status=1
      wait "$first" || status=1
      if ((status)); then
        failed=1
        continue
      fi
      if ! cmp "$work/out-a" "$work/out-b" >&2; then
        echo "compare_builds: $n characters $spaces spaces, $mode: the outputs differ" >&2
        failed=1
      elif [ "$mode" = report ] && ! cmp "$work/report-a.html" "$work/report-b.html" >&2; then
        echo "compare_builds: $n characters $spaces spaces: the reports differ" >&2
        failed=1
      fi
      rm -f "$work"/out-* "$work"/report-*
    done
    echo "  $n characters, $spaces spaces, ${#names[@]} modes: $((SECONDS - start))s"
    rm -f "$input"
  done
done
if ((failed)); then
  echo "compare_builds: $builds disagree (above)" >&2
  exit 1
fi
echo "compare_builds: the same output from both builds"
