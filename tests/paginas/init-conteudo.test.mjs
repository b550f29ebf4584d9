// The content view's init script in Chromium, on pages served under the embedded-page host
// name and under a hub-like loopback address: flags, back, forward and reload keys.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { PAGINAS, abrirNavegador, abrirPagina, pausa, servirPaginas } from "./apoio.mjs";

const fonte = await fs.readFile(path.join(PAGINAS, "init-conteudo.js"), "utf8");
const pagina = (titulo, corpo = "") =>
  `<!doctype html><html><head><title>${titulo}</title></head><body><p>${titulo}</p>${corpo}</body></html>`;

let navegador;
let servidor;
let interno;
let hub;

before(async () => {
  navegador = await abrirNavegador();
  servidor = await servirPaginas({
    soExtras: true,
    extras: {
      "/index.html": pagina("início"),
      "/a.html": pagina("a"),
      "/b.html": pagina("b"),
      "/quadro.html": pagina("quadro", '<iframe src="/a.html"></iframe>'),
      "/impede.html": pagina("impede", '<script src="/impede.js"></script>'),
      "/impede.js": 'document.addEventListener("keydown", (e) => { if (e.key === "F5") e.preventDefault(); });',
    },
  });
  // Chromium sends every *.localhost name to the loopback address.
  interno = `http://norva.localhost:${servidor.porta}`;
  hub = `http://127.0.0.1:${servidor.porta}`;
});

after(async () => {
  await navegador?.close();
  await servidor?.fechar();
});

async function comConteudo(corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    await aberta.contexto.addInitScript(fonte);
    await corpo(aberta);
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
}

// Presses a key and reports what became of the document: "nada" (same document, same
// address), "recarregar" (new document, same address), or the new address's path and query.
// `navega` says whether a new document is expected, so as to wait for it and no longer.
async function pressionar(p, tecla, navega) {
  await p.evaluate(() => {
    window.__marca = true;
  });
  const antes = { url: p.url(), historico: await p.evaluate(() => history.length) };
  const carga = navega ? p.waitForEvent("load", { timeout: 8000 }).catch(() => null) : null;
  await p.keyboard.press(tecla);
  await (navega ? carga : pausa(400));
  const marca = await p.evaluate(() => window.__marca === true);
  const historico = (await p.evaluate(() => history.length)) - antes.historico;
  if (marca && p.url() === antes.url) return { efeito: "nada", historico };
  const depois = new URL(p.url());
  return { efeito: p.url() === antes.url ? "recarregar" : depois.pathname + depois.search, historico };
}

describe("keys", () => {
  // Every row starts on /b.html and then opens its address, so a wrong "back" would show.
  const casos = [
    { nome: "F5 on the error form", base: "interno", caminho: "/index.html?erro=1", tecla: "F5", efeito: "/index.html" },
    { nome: "Shift+F5 on the error form", base: "interno", caminho: "/index.html?erro=1", tecla: "Shift+F5", efeito: "/index.html" },
    { nome: "Ctrl+R on the error form", base: "interno", caminho: "/index.html?erro=1", tecla: "Control+r", efeito: "/index.html" },
    { nome: "Ctrl+Shift+R on the error form", base: "interno", caminho: "/index.html?erro=1", tecla: "Control+Shift+R", efeito: "/index.html" },
    { nome: "Meta+R on the error form", base: "interno", caminho: "/index.html?erro=1", tecla: "Meta+r", efeito: "/index.html" },
    { nome: "erro=1 inside a longer value", base: "interno", caminho: "/index.html?x=erro=10", tecla: "F5", efeito: "/index.html" },
    { nome: "erro=1 inside a longer name", base: "interno", caminho: "/index.html?aerro=1b&y=2", tecla: "F5", efeito: "/index.html" },
    { nome: "the start page connecting", base: "interno", caminho: "/index.html", tecla: "F5", efeito: "recarregar" },
    { nome: "another erro value", base: "interno", caminho: "/index.html?erro=2", tecla: "F5", efeito: "recarregar" },
    { nome: "a hub page with erro=1", base: "hub", caminho: "/a.html?erro=1", tecla: "F5", efeito: "recarregar" },
    { nome: "Ctrl+R on a hub page", base: "hub", caminho: "/a.html", tecla: "Control+r", efeito: "recarregar" },
    { nome: "Ctrl+Alt+R", base: "interno", caminho: "/index.html?erro=1", tecla: "Control+Alt+r", efeito: "nada" },
    { nome: "Ctrl+F5", base: "hub", caminho: "/a.html", tecla: "Control+F5", efeito: "nada" },
    { nome: "Alt+F5", base: "hub", caminho: "/a.html", tecla: "Alt+F5", efeito: "nada" },
    { nome: "a plain r", base: "hub", caminho: "/a.html", tecla: "r", efeito: "nada" },
    { nome: "Alt+ArrowLeft", base: "hub", caminho: "/a.html", tecla: "Alt+ArrowLeft", efeito: "/b.html" },
    { nome: "Alt+Shift+ArrowLeft", base: "hub", caminho: "/a.html", tecla: "Alt+Shift+ArrowLeft", efeito: "nada" },
    { nome: "Ctrl+Alt+ArrowLeft", base: "hub", caminho: "/a.html", tecla: "Control+Alt+ArrowLeft", efeito: "nada" },
    { nome: "Alt+Home on a hub page", base: "hub", caminho: "/a.html", tecla: "Alt+Home", efeito: "nada" },
  ];
  for (const caso of casos) {
    test(`${caso.nome}: ${caso.efeito}`, async () => {
      await comConteudo(async ({ pagina: p }) => {
        const origem = caso.base === "interno" ? interno : hub;
        await p.goto(`${origem}/b.html`);
        await p.goto(`${origem}${caso.caminho}`);
        const resultado = await pressionar(p, caso.tecla, caso.efeito !== "nada");
        // Replacing and reloading add no history entry; going back keeps the list too.
        assert.deepEqual(resultado, { efeito: caso.efeito, historico: 0 });
      });
    });
  }

  test("Alt+ArrowRight goes forward again", async () => {
    await comConteudo(async ({ pagina: p }) => {
      await p.goto(`${hub}/b.html`);
      await p.goto(`${hub}/a.html`);
      await p.goBack();
      assert.deepEqual(await pressionar(p, "Alt+ArrowRight", true), { efeito: "/a.html", historico: 0 });
    });
  });

  test("keys pass untouched where the shell does not act", async () => {
    await comConteudo(async ({ pagina: p }) => {
      await p.goto(`${hub}/a.html`);
      await p.evaluate(() => {
        window.addEventListener("keydown", (e) => {
          if (["Alt", "Control", "Shift", "Meta"].includes(e.key)) return;
          window.__impedidas = [...(window.__impedidas ?? []), e.defaultPrevented];
        });
      });
      for (const tecla of ["Alt+Home", "Control+Alt+r", "Alt+Shift+ArrowLeft", "a"]) {
        await p.keyboard.press(tecla);
      }
      assert.deepEqual(await p.evaluate(() => window.__impedidas), [false, false, false, false]);
    });
  });

  test("a page that prevents F5 itself keeps it; Ctrl+R still reloads", async () => {
    await comConteudo(async ({ pagina: p }) => {
      await p.goto(`${hub}/impede.html`);
      assert.deepEqual(await pressionar(p, "F5", false), { efeito: "nada", historico: 0 });
      assert.deepEqual(await pressionar(p, "Control+r", true), { efeito: "recarregar", historico: 0 });
    });
  });
});

describe("flags", () => {
  test("the top document is marked and keyed; a sub-frame is marked only", async () => {
    await comConteudo(async ({ pagina: p }) => {
      await p.goto(`${hub}/quadro.html`);
      const quadro = p.frames().find((f) => f !== p.mainFrame());
      await quadro.waitForLoadState();
      const ler = (alvo) =>
        alvo.evaluate(() => ({ desktop: window.__NORVA_DESKTOP__, teclas: window.__NORVA_DESKTOP_KEYS__ }));
      assert.deepEqual(await ler(p.mainFrame()), { desktop: true, teclas: true });
      assert.deepEqual(await ler(quadro), { desktop: true, teclas: undefined });

      // F5 typed inside the frame reaches no handler of the shell.
      const pedidos = servidor.pedidos.length;
      await p.locator("iframe").click();
      await quadro.evaluate(() => {
        window.addEventListener("keydown", (e) => {
          window.__impedida = e.defaultPrevented;
        });
      });
      await p.keyboard.press("F5");
      await pausa(300);
      assert.equal(await quadro.evaluate(() => window.__impedida), false);
      assert.equal(servidor.pedidos.length, pedidos);
    });
  });

  test("a second run in the same document marks the root and adds no second key handler", async () => {
    await comConteudo(async ({ pagina: p }) => {
      await p.goto(`${interno}/index.html?erro=1`);
      const segunda = await p.evaluate((codigo) => {
        const adicionados = [];
        const original = window.addEventListener;
        window.addEventListener = function (tipo, ...resto) {
          adicionados.push(tipo);
          return original.call(this, tipo, ...resto);
        };
        (0, eval)(codigo);
        window.addEventListener = original;
        return { adicionados, raiz: document.documentElement.dataset.norvaDesktop };
      }, fonte);
      assert.deepEqual(segunda, { adicionados: [], raiz: "1" });
      assert.deepEqual(await pressionar(p, "F5", true), { efeito: "/index.html", historico: 0 });
    });
  });

  test("a document without a root element yet gets the flag and no error", async () => {
    // Chromium runs init scripts before the root element exists.
    await comConteudo(async ({ pagina: p }) => {
      await p.addInitScript(() => {
        window.__raizNoInicio = document.documentElement !== null;
      });
      await p.goto(`${hub}/a.html`);
      const estado = await p.evaluate(() => ({
        desktop: window.__NORVA_DESKTOP__,
        raiz: document.documentElement.dataset.norvaDesktop ?? null,
        raizNoInicio: window.__raizNoInicio,
      }));
      assert.equal(estado.desktop, true);
      assert.equal(estado.raiz, estado.raizNoInicio ? "1" : null);
    });
  });
});
