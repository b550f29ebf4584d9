// The shipped start page under the program's content policy: content slipped into a copy of it
// neither runs nor loads, and a hub outside the connection sources is never reached.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import net from "node:net";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  PAGINAS,
  abrirNavegador,
  abrirPagina,
  criarHub,
  esperarAte,
  instalarPonteFalsa,
  servirPaginas,
} from "./apoio.mjs";

let navegador;
let estranho;

before(async () => {
  navegador = await abrirNavegador();
  // Another origin: the injected image and the injected script's beacon would land here.
  estranho = await servirPaginas({
    host: "127.0.0.2",
    soExtras: true,
    extras: { "/x.svg": "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>" },
  });
});

after(async () => {
  await navegador?.close();
  await estranho?.fechar();
});

// index.html as shipped, with an inline script and a foreign image added before </body>.
async function inicialComIntrusos() {
  const original = await fs.readFile(path.join(PAGINAS, "index.html"), "utf8");
  const intrusos =
    `<script>window.__intruso = true; new Image().src = "${estranho.origem}/x.svg?de=script";</script>` +
    `<img id="intrusa" alt="" src="${estranho.origem}/x.svg?de=img">`;
  assert.ok(original.includes("</body>"));
  return original.replace("</body>", `${intrusos}</body>`);
}

async function abrirInicial(hubUrl, extras = {}) {
  const paginas = await servirPaginas({ extras: { "/index.html": await inicialComIntrusos(), ...extras } });
  const aberta = await abrirPagina(navegador);
  const ponte = await instalarPonteFalsa(aberta.pagina, (nome) =>
    nome === "obter_config" ? { valor: { hub_url: hubUrl, tem_codigo_pendente: false } } : { valor: null },
  );
  await aberta.pagina.goto(`${paginas.origem}/index.html`);
  return { paginas, aberta, ponte };
}

test("a script and an image slipped into the start page do not run or load; the page still works", async () => {
  const hub = await criarHub({ modo: 204 });
  const { paginas, aberta, ponte } = await abrirInicial(hub.url);
  try {
    await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
    await aberta.pagina.waitForLoadState("load");
    const estado = await aberta.pagina.evaluate(() => ({
      intruso: window.__intruso === true,
      imagem: document.getElementById("intrusa").naturalWidth,
    }));
    assert.deepEqual(estado, { intruso: false, imagem: 0 });
    assert.deepEqual(estranho.pedidos, []);
    assert.equal(hub.sondas().length, 1);
    assert.ok(aberta.problemas.some((p) => /inline script/i.test(p)), String(aberta.problemas));
    assert.ok(aberta.problemas.some((p) => p.includes(estranho.origem)), String(aberta.problemas));
  } finally {
    await aberta.fechar();
    await paginas.fechar();
    await hub.fechar();
  }
});

test("a hub outside the connection sources is never reached and the error card shows", async () => {
  // Loopback, but not a connection source of the policy: a connection would be counted here.
  let conexoes = 0;
  const escuta = net.createServer((s) => {
    conexoes += 1;
    s.destroy();
  });
  await new Promise((r) => escuta.listen(0, "127.0.0.3", r));
  const hubUrl = `https://127.0.0.3:${escuta.address().port}`;
  const { paginas, aberta, ponte } = await abrirInicial(hubUrl);
  try {
    await esperarAte(() => ponte.nomes().includes("atualizar_contexto"), "atualizar_contexto");
    const erroVisivel = await aberta.pagina.evaluate(() => !document.getElementById("estado-erro").hidden);
    assert.equal(erroVisivel, true);
    assert.ok(aberta.problemas.some((p) => /connect-src/.test(p) && p.includes("127.0.0.3")), String(aberta.problemas));
    assert.equal(conexoes, 0);
    assert.ok(!ponte.nomes().includes("abrir_hub"));
  } finally {
    await aberta.fechar();
    await paginas.fechar();
    await new Promise((r) => escuta.close(r));
  }
});
