// The frames' announcements in Chromium: the script in an isolated world of every frame beside a
// fake WebKit message handler, as the GTK layer installs it. What a link activation, a form
// submission (also form.submit(), which fires no submit event) and an input of the user say:
// where it goes, whether its frame is the top one and whether the event was the user's; and
// what is not announced (a frame's own navigation, a page's synthetic input).
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";
import { PAGINAS, abrirNavegador, abrirPagina, esperarAte, pausa, servirPaginas } from "./apoio.mjs";

const MUNDO = "norva-quadros";
const fonte = await fs.readFile(path.join(PAGINAS, "anuncios-dos-quadros.js"), "utf8");

// The handler lives in the script's world, where WebKit puts the real one, and hands each
// message to the main world, which passes it to the test.
const HANDLER_FALSO = `
  window.webkit = { messageHandlers: { norvaQuadros: { postMessage(mensagem) {
    dispatchEvent(new CustomEvent("teste:anuncio", { detail: mensagem }));
  } } } };
`;
// Links do not navigate unless a test says so, after the announcement (capture) has run.
const LADO_DO_TESTE = `
  addEventListener("teste:anuncio", (e) => window.__anotar(e.detail));
  addEventListener("click", (e) => { if (!window.__deixarNavegar) e.preventDefault(); });
`;

const TOPO = `<!doctype html><title>topo</title>
  <a id="proprio" href="/vazia.html">próprio</a>
  <a id="blank" target="_blank" href="/vazia.html?b=1">nova</a>
  <form id="f" action="/vazia.html" method="get"><input name="q" value="a b"></form>
  <iframe name="quadro" src="/quadro.html" width="400" height="200"></iframe>`;
const QUADRO = `<!doctype html><title>quadro</title>
  <a id="ao-topo" target="_top" href="/vazia.html?t=1">topo</a>
  <a id="proprio" href="/vazia.html?p=1">próprio</a>
  <a id="pai" target="_parent" href="/vazia.html?pai=1">pai</a>
  <form id="f" target="_top" action="/vazia.html?x=9" method="get"><input name="c" value="1"></form>`;

let navegador;
let servidor;

before(async () => {
  navegador = await abrirNavegador();
  servidor = await servirPaginas({
    soExtras: true,
    extras: { "/topo.html": TOPO, "/quadro.html": QUADRO, "/vazia.html": "<!doctype html><title>vazia</title>" },
  });
});

after(async () => {
  await navegador?.close();
  await servidor?.fechar();
});

async function comAnuncios(corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    const anuncios = [];
    await aberta.pagina.exposeFunction("__anotar", (texto) => anuncios.push(JSON.parse(texto)));
    const cdp = await aberta.contexto.newCDPSession(aberta.pagina);
    await cdp.send("Page.enable");
    await cdp.send("Page.addScriptToEvaluateOnNewDocument", { source: HANDLER_FALSO + fonte, worldName: MUNDO });
    await aberta.pagina.addInitScript(LADO_DO_TESTE);
    await aberta.pagina.goto(`${servidor.origem}/topo.html`);
    const quadro = aberta.pagina.frame({ name: "quadro" });
    await quadro.waitForSelector("#ao-topo");
    await corpo({ ...aberta, anuncios, quadro });
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
}

const em = (caminho) => `${servidor.origem}${caminho}`;
const semAtivacoes = (anuncios) => anuncios.filter((a) => a.tipo !== "ativacao");

test("each link says where it goes, from which frame, and whether the user clicked it", async () => {
  const casos = [
    ["user's click in the top", (p) => p.pagina.click("#proprio"),
      [{ tipo: "link", alvo: "topo", endereco: em("/vazia.html"), topo: true, confiavel: true }]],
    ["user's click on a _blank link", (p) => p.pagina.click("#blank"),
      [{ tipo: "link", alvo: "nova_janela", endereco: em("/vazia.html?b=1"), topo: true, confiavel: true }]],
    ["script's click in the top", (p) => p.pagina.evaluate(() => document.getElementById("proprio").click()),
      [{ tipo: "link", alvo: "topo", endereco: em("/vazia.html"), topo: true, confiavel: false }]],
    ["user's click on a frame's _top link", (p) => p.quadro.click("#ao-topo"),
      [{ tipo: "link", alvo: "topo", endereco: em("/vazia.html?t=1"), topo: false, confiavel: true }]],
    ["script's click on a frame's _top link", (p) => p.quadro.evaluate(() => document.getElementById("ao-topo").click()),
      [{ tipo: "link", alvo: "topo", endereco: em("/vazia.html?t=1"), topo: false, confiavel: false }]],
    ["a frame's _parent when its parent is the top", (p) => p.quadro.click("#pai"),
      [{ tipo: "link", alvo: "topo", endereco: em("/vazia.html?pai=1"), topo: false, confiavel: true }]],
    // A frame's navigation of itself is no navigation of the top level: nothing to say.
    ["a frame's own link", (p) => p.quadro.click("#proprio"), []],
  ];
  for (const [nome, agir, esperado] of casos) {
    await comAnuncios(async (p) => {
      await agir(p);
      await pausa(100);
      assert.deepEqual(semAtivacoes(p.anuncios), esperado, nome);
    });
  }
});

test("a form's submission is announced with its address, also from form.submit()", async () => {
  const casos = [
    ["the top's own form.submit()", (p) => p.pagina.evaluate(() => document.getElementById("f").submit()),
      { tipo: "formulario", alvo: "topo", endereco: em("/vazia.html?q=a+b"), topo: true, confiavel: false }],
    ["a frame's form.submit() aimed at the top", (p) => p.quadro.evaluate(() => document.getElementById("f").submit()),
      { tipo: "formulario", alvo: "topo", endereco: em("/vazia.html?c=1"), topo: false, confiavel: false }],
    ["a frame's requestSubmit() aimed at the top",
      (p) => p.quadro.evaluate(() => document.getElementById("f").requestSubmit()),
      { tipo: "formulario", alvo: "topo", endereco: em("/vazia.html?c=1"), topo: false }],
  ];
  for (const [nome, agir, esperado] of casos) {
    await comAnuncios(async (p) => {
      await agir(p);
      await esperarAte(() => semAtivacoes(p.anuncios).length > 0, nome);
      const [anuncio] = semAtivacoes(p.anuncios);
      // requestSubmit's submit event comes from the engine: its trust says nothing of the user.
      const { confiavel, ...resto } = anuncio;
      assert.deepEqual("confiavel" in esperado ? anuncio : resto, esperado, nome);
      assert.equal(typeof confiavel, "boolean");
    });
  }
});

test("only the user's own input is announced, with its frame", async () => {
  await comAnuncios(async (p) => {
    await p.pagina.evaluate(() => {
      dispatchEvent(new PointerEvent("pointerdown"));
      dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    });
    await pausa(100);
    assert.deepEqual(p.anuncios, [], "a page's synthetic input");
    await p.pagina.mouse.click(900, 600);
    await p.quadro.click("#proprio");
    await esperarAte(() => p.anuncios.length >= 2, "the user's input");
    assert.deepEqual(p.anuncios.filter((a) => a.tipo === "ativacao").map((a) => a.topo), [true, false]);
  });
});
