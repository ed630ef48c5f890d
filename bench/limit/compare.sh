#!/bin/sh
# Times kestro-cli before and after a change side by side with dicelab (Debian's double
# precision calculator) and the plain double convolution of double_convolution.c, the
# cheapest answer in 16 digits. Every program prints its whole distribution.
#   bench/limit/compare.sh OLD_KESTRO_CLI NEW_KESTRO_CLI [OUT_DIR]
set -eu
old=$1
new=$2
out=${3:-/tmp/kestro-compare}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
cc -O2 -o "$out/limit" "$here/double_convolution.c"
"$new" --profile '1d6!' > "$out/explode.txt"
for n in 3200 10000; do echo "sum($n#d6)" > "$out/dicelab-$n.txt"; done
echo 1 > "$out/dicelab-1.txt"
run() {
  name=$1
  shift
  hyperfine -N --output=null --export-markdown "$out/$name.md" --export-json "$out/$name.json" "$@"
}
run start-up --warmup 20 --runs 300 "$old 1" "$new 1" "dicelab -c -f $out/dicelab-1.txt"
run 3200d6 --runs 5 "$old --profile 3200d6" "$new --profile 3200d6" \
  "dicelab -c -f $out/dicelab-3200.txt" "$out/limit dice 3200 6"
run 10000d6 --runs 2 "$old --max-work 1000000000000 --profile 10000d6" "$new --profile 10000d6" \
  "dicelab -c -f $out/dicelab-10000.txt" "$out/limit dice 10000 6"
run binomials --runs 2 "$old --profile 10000c3" "$new --profile 10000c3" \
  "$old --profile successes(1d10,10000,8,10)" "$new --profile successes(1d10,10000,8,10)" \
  "$out/limit binomial 10000 0.3"
run explode --runs 2 "$old --profile 100d6!" "$new --profile 100d6!" \
  "sh -c '$out/limit repeat 100 < $out/explode.txt'"
# Growth: four sizes or more of each row.
run growth-dice --runs 3 -L n 1000,2000,4000,8000,16000 "$new --profile {n}d6" "$out/limit dice {n} 6"
run growth-binomial --runs 3 -L n 2500,5000,10000,20000,40000 "$new --profile {n}c3"
run growth-explode --runs 2 -L n 25,50,100,200 "$new --profile {n}d6!" \
  "sh -c '$out/limit repeat {n} < $out/explode.txt'"
