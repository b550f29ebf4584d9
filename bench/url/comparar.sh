#!/bin/sh
# Runs our URL parser and Node's built-in URL over the same generated corpus, in the same run,
# and prints both rates and their ratio. Usage: bench/url/comparar.sh [build dir] [seconds]
set -eu
aqui=$(cd "$(dirname "$0")" && pwd)
build=${1:-$aqui/../../build}
segundos=${2:-2}
programa=$build/bench/norva_bench_url
[ -x "$programa" ] || { echo "falta $programa: cmake --build $build --target norva_bench_url" >&2; exit 1; }
node=${NODE:-/usr/bin/node}
corpus=$(mktemp)
trap 'rm -f "$corpus"' EXIT
"$node" "$aqui/gerar_corpus.mjs" 5000 > "$corpus"
nosso=$("$programa" "$corpus" "$segundos")
deles=$("$node" "$aqui/node_url.mjs" "$corpus" "$segundos")
echo "$nosso"
echo "$deles"
taxa_nossa=$(echo "$nosso" | awk '$1 == "norva_url" { print $2 }')
taxa_node=$(echo "$deles" | awk '$1 == "node_url" { print $2 }')
awk -v a="$taxa_nossa" -v b="$taxa_node" 'BEGIN { printf "ratio norva_url / node_url = %.2f\n", a / b }'
