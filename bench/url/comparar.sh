#!/bin/sh
# Runs our URL parser and Node's built-in URL over the same generated corpus, in the same run,
# and prints both rates and their ratio. The two alternate for a few rounds and the best
# round of each counts, so that a busy machine disturbs the ratio less.
# Usage: bench/url/comparar.sh [build dir] [seconds per measurement] [rounds]
set -eu
aqui=$(cd "$(dirname "$0")" && pwd)
build=${1:-$aqui/../../build}
segundos=${2:-1}
rodadas=${3:-3}
programa=$build/bench/norva_bench_url
[ -x "$programa" ] || { echo "falta $programa: cmake --build $build --target norva_bench_url" >&2; exit 1; }
node=${NODE:-/usr/bin/node}
corpus=$(mktemp)
trap 'rm -f "$corpus"' EXIT
"$node" "$aqui/gerar_corpus.mjs" 5000 > "$corpus"
melhor_nosso=0
melhor_node=0
i=0
while [ "$i" -lt "$rodadas" ]; do
  nosso=$("$programa" "$corpus" "$segundos")
  deles=$("$node" "$aqui/node_url.mjs" "$corpus" "$segundos")
  echo "$nosso"
  echo "$deles"
  taxa=$(echo "$nosso" | awk '$1 == "norva_url" { print $2 }')
  [ "$taxa" -gt "$melhor_nosso" ] && melhor_nosso=$taxa
  taxa=$(echo "$deles" | awk '$1 == "node_url" { print $2 }')
  [ "$taxa" -gt "$melhor_node" ] && melhor_node=$taxa
  i=$((i + 1))
done
echo "best norva_url $melhor_nosso addresses/s, best node_url $melhor_node addresses/s"
awk -v a="$melhor_nosso" -v b="$melhor_node" 'BEGIN { printf "ratio norva_url / node_url = %.2f\n", a / b }'
