// The session script, as the shell builds it, run against the local development hub.
//
// The script runs in a `vm` context that stands in for a hub page: `fetch` is Node's own,
// resolved against the page's origin, and `window.location.replace` is recorded.
import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const aqui = path.dirname(fileURLToPath(import.meta.url));
const hubLocal = path.resolve(aqui, "../../tools/hub_local.py");
const montador = process.env.NORVA_MONTAR_SCRIPT;
const python = process.env.NORVA_PYTHON3 || "/usr/bin/python3";

const mensagemDoHub = "Não foi possível concluir a entrada no aplicativo.";
const mensagemDeRede = "Não foi possível falar com a Norva.";

let processoDoHub;
let pasta;
let hub; // http://127.0.0.1:<porta>
let outraOrigem; // http://127.0.0.2:<porta>, a site that is not the hub
let controle;

async function esperarArquivo(arquivo, limiteMs) {
  const fim = Date.now() + limiteMs;
  while (!existsSync(arquivo)) {
    if (Date.now() > fim || processoDoHub.exitCode !== null) {
      throw new Error("o hub local não ficou pronto");
    }
    await new Promise((pronto) => setTimeout(pronto, 20));
  }
  return JSON.parse(readFileSync(arquivo, "utf8"));
}

before(async () => {
  assert.ok(montador, "NORVA_MONTAR_SCRIPT must name the norva_montar_script program");
  pasta = mkdtempSync(path.join(tmpdir(), "norva-script-"));
  const pronto = path.join(pasta, "pronto.json");
  processoDoHub = spawn(python, [hubLocal, "--porta", "0", "--porta-de-controle", "0",
                                 "--pronto", pronto], { stdio: ["ignore", "ignore", "inherit"] });
  const dados = await esperarArquivo(pronto, 15000);
  hub = `http://127.0.0.1:${dados.porta}`;
  outraOrigem = `http://127.0.0.2:${dados.porta}`;
  controle = `http://127.0.0.1:${dados.porta_de_controle}`;
});

after(() => {
  processoDoHub?.kill();
  if (pasta) rmSync(pasta, { recursive: true, force: true });
});

beforeEach(async () => {
  await fetch(`${controle}/limpar-registro`, { method: "POST" });
});

function montar(codigo, hubUrl = hub, verificador) {
  const argumentos = verificador === undefined ? [hubUrl] : [hubUrl, verificador];
  return execFileSync(montador, argumentos, { input: Buffer.from(codigo, "utf8") }).toString("utf8");
}

// Runs the script as if on a page of `origemDaPagina`; resolves once the script has finished.
// `base` stands for a <base href> of the page: relative addresses resolve against it, as they
// would in the document. `prazos` records the delays the script asks for; each fires after
// `esperaDoPrazoMs` instead.
async function executarNaPagina(script, origemDaPagina = hub, { base, esperaDoPrazoMs, prazos = [] } = {}) {
  const substituicoes = [];
  const pedidos = [];
  const resolver = (endereco) => new URL(endereco, base ?? origemDaPagina);
  const contexto = vm.createContext({
    window: {
      location: {
        origin: origemDaPagina,
        replace: (endereco) => substituicoes.push(resolver(endereco).href),
      },
    },
    fetch: (endereco, opcoes) => {
      pedidos.push({ endereco, opcoes });
      return fetch(resolver(endereco), opcoes);
    },
    AbortController,
    setTimeout: (funcao, atraso) => {
      prazos.push(atraso);
      return setTimeout(funcao, esperaDoPrazoMs ?? atraso);
    },
    clearTimeout,
  });
  await vm.runInContext(script, contexto, { filename: "script_de_sessao.js" });
  return { substituicoes, pedidos };
}

async function pedidosDeSessao() {
  const registro = await (await fetch(`${controle}/registro`)).json();
  return registro.filter((entrada) => entrada.caminho.startsWith("/app/sessao"));
}

function cabecalho(entrada, nome) {
  const achado = Object.entries(entrada.cabecalhos).find(([chave]) => chave.toLowerCase() === nome);
  return achado?.[1];
}

test("a 2xx answer moves the page home, with the request the hub expects", async () => {
  const { substituicoes, pedidos } = await executarNaPagina(montar("bom-1"));
  assert.deepEqual(substituicoes, [`${hub}/`]);
  assert.equal(pedidos.length, 1);
  assert.equal(pedidos[0].endereco, `${hub}/app/sessao`);
  assert.equal(pedidos[0].opcoes.credentials, "same-origin");

  const [entrada, ...resto] = await pedidosDeSessao();
  assert.equal(resto.length, 0);
  assert.equal(entrada.metodo, "POST");
  assert.equal(entrada.origem, hub.slice("http://".length));
  assert.equal(entrada.caminho, "/app/sessao");
  assert.equal(cabecalho(entrada, "content-type"), "application/json");
  assert.equal(cabecalho(entrada, "accept"), "application/json");
  // Keys in this order, the verifier null.
  assert.equal(entrada.corpo, '{"codigo":"bom-1","verificador_app":null}');
});

test("an error answer sends the page to the sign-in page with a message", async (t) => {
  const casos = [
    { nome: "401 with a JSON mensagem", codigo: "invalido-1", mensagem: "Código inválido ou expirado." },
    { nome: "500 with an HTML body", codigo: "erro500-1", mensagem: mensagemDoHub },
  ];
  for (const caso of casos) {
    await t.test(caso.nome, async () => {
      const { substituicoes } = await executarNaPagina(montar(caso.codigo));
      assert.deepEqual(substituicoes, [`${hub}/entrar?erro=` + encodeURIComponent(caso.mensagem)]);
      assert.equal((await pedidosDeSessao()).length, 1);
    });
  }
});

test("an error body without a usable mensagem keeps the fixed message", async (t) => {
  // The hub never sends these, so the page's fetch answers them itself.
  const casos = [
    { nome: "empty object", corpo: "{}" },
    { nome: "empty mensagem", corpo: '{"mensagem":""}' },
    { nome: "null mensagem", corpo: '{"mensagem":null}' },
    { nome: "JSON null", corpo: "null" },
    { nome: "empty body", corpo: "" },
  ];
  for (const caso of casos) {
    await t.test(caso.nome, async () => {
      const substituicoes = [];
      const contexto = vm.createContext({
        window: { location: { origin: hub, replace: (endereco) => substituicoes.push(endereco) } },
        fetch: async () => new Response(caso.corpo, { status: 403 }),
        AbortController,
        setTimeout,
        clearTimeout,
      });
      await vm.runInContext(montar("bom-5"), contexto);
      assert.deepEqual(substituicoes, [`${hub}/entrar?erro=` + encodeURIComponent(mensagemDoHub)]);
    });
  }
});

test("a refused connection gives the network message", async () => {
  await fetch(`${controle}/cair`, { method: "POST" });
  try {
    const { substituicoes } = await executarNaPagina(montar("bom-2"));
    assert.deepEqual(substituicoes, [`${hub}/entrar?erro=` + encodeURIComponent(mensagemDeRede)]);
  } finally {
    await fetch(`${controle}/voltar`, { method: "POST" });
  }
});

test("on a page of another origin nothing is posted", async () => {
  const { substituicoes, pedidos } = await executarNaPagina(montar("bom-3"), outraOrigem);
  assert.deepEqual(substituicoes, []);
  assert.deepEqual(pedidos, []);
  assert.deepEqual(await pedidosDeSessao(), []);
});

test("a hub address with a path still posts at the root of the page's origin", async () => {
  const { substituicoes } = await executarNaPagina(montar("bom-4", `${hub}/base`));
  assert.deepEqual(substituicoes, [`${hub}/`]);
  assert.deepEqual((await pedidosDeSessao()).map((entrada) => entrada.caminho), ["/app/sessao"]);
});

test("a <base> of the page steers neither the request nor where the page goes", async (t) => {
  const casos = [
    { nome: "accepted code", codigo: "bom-6", destino: `${hub}/` },
    { nome: "refused code", codigo: "invalido-2",
      destino: `${hub}/entrar?erro=` + encodeURIComponent("Código inválido ou expirado.") },
  ];
  for (const caso of casos) {
    await t.test(caso.nome, async () => {
      await fetch(`${controle}/limpar-registro`, { method: "POST" });
      const { substituicoes } = await executarNaPagina(montar(caso.codigo), hub,
                                                       { base: `${outraOrigem}/desviado/` });
      assert.deepEqual(substituicoes, [caso.destino]);
      const registro = await (await fetch(`${controle}/registro`)).json();
      assert.deepEqual(registro.map((entrada) => [entrada.origem, entrada.caminho]),
                       [[hub.slice("http://".length), "/app/sessao"]]);
    });
  }
});

test("a hub that takes the request and never answers gets the network message after a bound", async () => {
  const prazos = [];
  const { substituicoes } = await executarNaPagina(montar("mudo-1"), hub, { esperaDoPrazoMs: 300, prazos });
  assert.deepEqual(substituicoes, [`${hub}/entrar?erro=` + encodeURIComponent(mensagemDeRede)]);
  assert.equal((await pedidosDeSessao()).length, 1);
  // One bound, long enough for a slow hub and well short of the engine's own time-out.
  assert.deepEqual(prazos, [15000]);
});

test("an answer in time clears the bound", async () => {
  const ativos = new Set();
  const substituicoes = [];
  const contexto = vm.createContext({
    window: { location: { origin: hub, replace: (endereco) => substituicoes.push(endereco) } },
    fetch: async () => new Response(null, { status: 204 }),
    AbortController,
    setTimeout: (funcao) => { const id = Symbol("prazo"); ativos.add(id); return id; },
    clearTimeout: (id) => ativos.delete(id),
  });
  await vm.runInContext(montar("bom-7"), contexto);
  assert.deepEqual(substituicoes, [`${hub}/`]);
  assert.equal(ativos.size, 0);
});

test("codes and verifiers that would break a careless literal reach the hub unchanged", async (t) => {
  const casos = [
    { nome: "quotes and backslashes", codigo: 'a"b\\c\\"d' },
    { nome: "control characters", codigo: "a\u0000b\u0001c\n\r\t\u001f" },
    { nome: "script end tag", codigo: "</script><script>alert(1)</script>" },
    { nome: "line and paragraph separators", codigo: "a\u2028b\u2029c" },
    { nome: "template and marker text", codigo: "${x}`__NORVA_VERIFICADOR__" },
    { nome: "non-ASCII", codigo: "ação-€-😀" },
  ];
  for (const caso of casos) {
    await t.test(caso.nome, async () => {
      await fetch(`${controle}/limpar-registro`, { method: "POST" });
      // A command-line argument cannot hold NUL, so the verifier goes without it.
      const verificador = caso.codigo.replaceAll("\u0000", "");
      const { substituicoes } = await executarNaPagina(montar(caso.codigo, hub, verificador));
      assert.deepEqual(substituicoes, [`${hub}/`]);
      const [entrada] = await pedidosDeSessao();
      assert.deepEqual(JSON.parse(entrada.corpo), { codigo: caso.codigo, verificador_app: verificador });
    });
  }
});

test("a code that is not UTF-8 builds no script", () => {
  assert.throws(
    () => execFileSync(montador, [hub], { input: Buffer.from([0x61, 0xff]), stdio: "pipe" }),
    (erro) => erro.status === 2,
  );
});
