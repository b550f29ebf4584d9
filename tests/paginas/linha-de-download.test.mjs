// The title bar's download progress line in Chromium: what each `norva-download` payload
// shows, and that the bar's own layout never moves.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { abrirNavegador, abrirPagina, instalarPonteFalsa, servirPaginas } from "./apoio.mjs";

let navegador;
let paginas;

before(async () => {
  navegador = await abrirNavegador();
  paginas = await servirPaginas();
});

after(async () => {
  await navegador?.close();
  await paginas?.fechar();
});

// Where the line is and how much of it is filled, in CSS pixels of a 1280px bar.
function lerLinha(pagina) {
  return pagina.evaluate(() => {
    const linha = document.getElementById("tb-download");
    const caixa = linha.getBoundingClientRect();
    const cheia = linha.firstElementChild.getBoundingClientRect();
    return {
      visivel: getComputedStyle(linha).display !== "none",
      topo: caixa.top,
      altura: caixa.height,
      largura: caixa.width,
      preenchido: Math.round(cheia.width),
      indeterminado: linha.classList.contains("indeterminado"),
      valor: linha.getAttribute("aria-valuenow"),
    };
  });
}

// The fill eases to its width; waiting for the transition itself, not for a real time,
// holds on a loaded machine too. The unknown-size segment's endless animation is not waited for.
function transicoesTerminadas(pagina) {
  return pagina.evaluate(() =>
    Promise.all(
      document
        .getElementById("tb-download")
        .getAnimations({ subtree: true })
        .filter((animacao) => animacao instanceof CSSTransition)
        .map((animacao) => animacao.finished.catch(() => {})),
    ),
  );
}

function lerCaixasDaBarra(pagina) {
  return pagina.evaluate(() =>
    [...document.querySelectorAll(".tb, .tb-brand, .tb-nav button, .tb-pill, .tb-right button")].map(
      (e) => JSON.stringify(e.getBoundingClientRect()),
    ),
  );
}

const casos = [
  { nome: "halfway", carga: [{ ativo: true, progresso: 0.5 }], visivel: true, preenchido: 640, valor: "50" },
  { nome: "start", carga: [{ ativo: true, progresso: 0 }], visivel: true, preenchido: 0, valor: "0" },
  { nome: "over one clamps", carga: [{ ativo: true, progresso: 3 }], visivel: true, preenchido: 1280, valor: "100" },
  { nome: "below zero clamps", carga: [{ ativo: true, progresso: -1 }], visivel: true, preenchido: 0, valor: "0" },
  { nome: "size unknown", carga: [{ ativo: true, progresso: null }], visivel: true, indeterminado: true },
  { nome: "text progress is unknown", carga: [{ ativo: true, progresso: "0.5" }], visivel: true, indeterminado: true },
  { nome: "finished", carga: [{ ativo: false, progresso: null }], visivel: false },
  { nome: "null payload", carga: [null], visivel: false },
  { nome: "no payload", carga: [], visivel: false },
  { nome: "number payload", carga: [0.5], visivel: false },
];

test("each payload shows the line as it says, and the bar's layout stays put", async () => {
  const aberta = await abrirPagina(navegador, { largura: 1280, altura: 40 });
  try {
    const ponte = await instalarPonteFalsa(aberta.pagina);
    await aberta.pagina.goto(`${paginas.origem}/titlebar.html`);
    await aberta.pagina.evaluate(() => document.fonts.ready);
    const antes = await lerCaixasDaBarra(aberta.pagina);
    assert.equal((await lerLinha(aberta.pagina)).visivel, false, "hidden at load");
    for (const caso of casos) {
      // Start from a running download, so that a payload that hides has something to hide.
      await ponte.emitir("norva-download", { ativo: true, progresso: 0.25 });
      await ponte.emitir("norva-download", ...caso.carga);
      await transicoesTerminadas(aberta.pagina);
      const linha = await lerLinha(aberta.pagina);
      assert.equal(linha.visivel, caso.visivel, caso.nome);
      if (caso.visivel) {
        assert.deepEqual([linha.topo, linha.altura, linha.largura], [38, 2, 1280], caso.nome);
        assert.equal(linha.indeterminado, Boolean(caso.indeterminado), caso.nome);
        if (!caso.indeterminado) {
          assert.ok(Math.abs(linha.preenchido - caso.preenchido) <= 1, `${caso.nome}: ${linha.preenchido}`);
          assert.equal(linha.valor, caso.valor, caso.nome);
        } else {
          assert.equal(linha.valor, null, caso.nome);
        }
      }
      assert.deepEqual(await lerCaixasDaBarra(aberta.pagina), antes, caso.nome);
    }
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
});
