// Takes screenshots of the start page's cards and the title bar, 1280px wide, into
// artefatos/paginas/ for a person to look at: node tests/paginas/capturar-telas.mjs
import fs from "node:fs/promises";
import path from "node:path";
import {
  RAIZ,
  abrirNavegador,
  adiado,
  criarHub,
  instalarPonteFalsa,
  servirPaginas,
} from "./apoio.mjs";

const destino = path.join(RAIZ, "artefatos", "paginas");
await fs.mkdir(destino, { recursive: true });
const navegador = await abrirNavegador();
const paginas = await servirPaginas();
const hub = await criarHub({ modo: "pendurar" });

async function capturar(nome, { largura = 1280, altura = 800, escala = 1 }, preparar) {
  const contexto = await navegador.newContext({
    viewport: { width: largura, height: altura },
    deviceScaleFactor: escala,
  });
  const pagina = await contexto.newPage();
  await preparar(pagina);
  await pagina.evaluate(() => document.fonts.ready);
  await pagina.screenshot({ path: path.join(destino, `${nome}.png`) });
  await contexto.close();
  console.log(path.join(destino, `${nome}.png`));
}

const configComHub = (nome) =>
  nome === "obter_config" ? { valor: { hub_url: hub.url } } : { valor: null };

await capturar("carregando", {}, async (p) => {
  await instalarPonteFalsa(p, configComHub);
  await p.goto(`${paginas.origem}/index.html`);
  await p.waitForTimeout(700);
});
await capturar("erro", {}, async (p) => {
  await instalarPonteFalsa(p, configComHub);
  await p.goto(`${paginas.origem}/index.html?erro=1`);
});
await capturar("tentando", {}, async (p) => {
  const nunca = adiado();
  await instalarPonteFalsa(p, (nome) => (nome === "obter_config" ? nunca.promessa : { valor: null }));
  await p.goto(`${paginas.origem}/index.html?erro=1`);
  await p.click("#b-tentar");
  await p.mouse.move(0, 0);
});
for (const [nome, escala, max] of [
  ["barra", 1, false],
  ["barra-2x", 2, false],
  ["barra-maximizada-2x", 2, true],
]) {
  await capturar(nome, { altura: 40, escala }, async (p) => {
    const ponte = await instalarPonteFalsa(p, (n) =>
      n === "(janelaMaximizada)" ? { valor: max } : { valor: null },
    );
    await p.goto(`${paginas.origem}/titlebar.html`);
    await ponte.emitir("norva-contexto", "Norva · Fechamento");
    if (max) await p.hover("#b-fechar");
  });
}

await navegador.close();
await paginas.fechar();
await hub.fechar();
