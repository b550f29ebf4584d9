// Parses the benchmark corpus with Node's built-in URL and prints addresses per second.
import { readFileSync } from 'node:fs';

const corpus = readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.length > 0);
const segundos = Number(process.argv[3] ?? 2);

function rodada() {
  let tamanho = 0;
  for (const linha of corpus) tamanho += new URL(linha).href.length;
  return tamanho;
}

for (let i = 0; i < 20; i++) rodada();  // warm-up, so the JIT has compiled the loop
let enderecos = 0;
let controle = 0;
const inicio = process.hrtime.bigint();
let decorrido = 0;
do {
  controle += rodada();
  enderecos += corpus.length;
  decorrido = Number(process.hrtime.bigint() - inicio) / 1e9;
} while (decorrido < segundos);
console.log(`node_url ${Math.round(enderecos / decorrido)} addresses/s (new URL + href, ${corpus.length} addresses, check ${controle % 1000})`);
