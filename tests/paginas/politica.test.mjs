// The content policy the page tests run under: the program's own text, and what it lets an
// embedded page do.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";
import { POLITICA, RAIZ, abrirNavegador, abrirPagina, servirPaginas } from "./apoio.mjs";

// A 1x1 transparent PNG.
const PNG = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

let navegador;
let paginas;
let estranho;

before(async () => {
  navegador = await abrirNavegador();
  // Another origin, with an image that would show if the policy let it.
  estranho = await servirPaginas({
    host: "127.0.0.2",
    soExtras: true,
    extras: { "/x.svg": "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>" },
  });
  paginas = await servirPaginas({
    extras: {
      "/prova.html": `<!doctype html><html><head><title>prova</title></head><body>
        <script>window.__inline = true;</script>
        <p id="estilo" style="color: rgb(1, 2, 3)">estilo</p>
        <img id="dados" src="data:image/png;base64,${PNG}">
        <img id="estranha" src="${estranho.origem}/x.svg">
        <img id="propria" src="/assets/marca/favicon.svg">
        <script src="/prova.js"></script></body></html>`,
      "/prova.js": "window.__externo = true;",
    },
  });
});

after(async () => {
  await navegador?.close();
  await paginas?.fechar();
  await estranho?.fechar();
});

test("the tests use the program's policy text", async () => {
  const cabecalho = await fs.readFile(path.join(RAIZ, "src", "manifesto.h"), "utf8");
  const declaracao = cabecalho.slice(cabecalho.indexOf("politica_de_conteudo"));
  const texto = [...declaracao.slice(0, declaracao.indexOf(";\n")).matchAll(/"([^"]*)"/g)]
    .map((m) => m[1])
    .join("");
  assert.equal(texto, POLITICA);
});

test("inline scripts do not run; style attributes, data images and own files do", async () => {
  const aberta = await abrirPagina(navegador);
  try {
    await aberta.pagina.goto(`${paginas.origem}/prova.html`);
    await aberta.pagina.waitForLoadState("load");
    const estado = await aberta.pagina.evaluate(() => ({
      inline: window.__inline === true,
      externo: window.__externo === true,
      cor: getComputedStyle(document.getElementById("estilo")).color,
      imagens: ["dados", "estranha", "propria"].map((id) => document.getElementById(id).naturalWidth > 0),
    }));
    assert.deepEqual(estado, {
      inline: false,
      externo: true,
      cor: "rgb(1, 2, 3)",
      imagens: [true, false, true],
    });
    assert.ok(aberta.problemas.some((p) => /inline script/i.test(p)), String(aberta.problemas));
    assert.ok(aberta.problemas.some((p) => p.includes(estranho.origem)), String(aberta.problemas));
  } finally {
    await aberta.fechar();
  }
});
