// Shared helpers of the page tests: a static server for pages/ under the content policy, a
// fake hub, Chromium, a stand-in bridge, and small waiting and reading utilities.
import fs from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const RAIZ = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const PAGINAS = path.join(RAIZ, "pages");

export const POLITICA =
  "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; " +
  "script-src 'self'; font-src 'self'; connect-src 'self' http://127.0.0.1:* " +
  "http://localhost:* https://norva.com.br https://*.norva.com.br";

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
};

function escutar(servidor, porta, host) {
  return new Promise((resolver, rejeitar) => {
    servidor.once("error", rejeitar);
    servidor.listen(porta, host, () => {
      servidor.off("error", rejeitar);
      resolver(servidor.address().port);
    });
  });
}

function fechar(servidor) {
  servidor.closeAllConnections();
  return new Promise((resolver) => servidor.close(() => resolver()));
}

async function lerArquivoDasPaginas(caminho) {
  const arquivo = path.join(PAGINAS, path.normalize(caminho));
  if (!arquivo.startsWith(PAGINAS + path.sep)) {
    return null;
  }
  return fs.readFile(arquivo).catch(() => null);
}

// Serves pages/ (or only the given extra files) the way the shell does: the policy on the
// HTML pages, the content type that the extension implies, 404 for anything else.
export async function servirPaginas({ host = "127.0.0.1", extras = {}, soExtras = false } = {}) {
  const pedidos = [];
  const servidor = http.createServer(async (pedido, resposta) => {
    pedidos.push(pedido.url);
    const caminho = new URL(pedido.url, "http://servidor").pathname;
    const tipo = TIPOS[path.extname(caminho)];
    let corpo = extras[caminho] ?? null;
    if (corpo === null && !soExtras) {
      corpo = await lerArquivoDasPaginas(caminho);
    }
    if (corpo === null || !tipo) {
      resposta.writeHead(404, { "content-type": "text/plain" }).end("não encontrado");
      return;
    }
    const cabecalhos = { "content-type": tipo, "cache-control": "no-store" };
    if (tipo.startsWith("text/html")) {
      cabecalhos["content-security-policy"] = POLITICA;
    }
    resposta.writeHead(200, cabecalhos).end(corpo);
  });
  const porta = await escutar(servidor, 0, host);
  return { porta, origem: `http://${host}:${porta}`, pedidos, fechar: () => fechar(servidor) };
}

// A hub that answers the probe with `modo`: an HTTP status, "pendurar" (accept and never
// answer) or "derrubar" (close the connection without an answer).
export async function criarHub({ host = "127.0.0.1", porta = 0, modo = 204 } = {}) {
  const hub = { modo, pedidos: [] };
  const servidor = http.createServer((pedido, resposta) => {
    hub.pedidos.push({ metodo: pedido.method, url: pedido.url, cabecalhos: pedido.headers });
    if (hub.modo === "pendurar") {
      return;
    }
    if (hub.modo === "derrubar") {
      pedido.socket.destroy();
      return;
    }
    resposta.writeHead(hub.modo, { "content-type": "text/html", "cache-control": "no-store" });
    resposta.end("<!doctype html><title>Hub</title><p>hub</p>");
  });
  const portaReal = await escutar(servidor, porta, host);
  hub.url = `http://${host}:${portaReal}`;
  hub.sondas = () => hub.pedidos.filter((p) => p.url.startsWith("/v1/saude"));
  hub.fechar = () => fechar(servidor);
  return hub;
}

// An address on which nothing listens: a port that was free a moment ago.
export async function enderecoSemServidor() {
  const servidor = http.createServer();
  const porta = await escutar(servidor, 0, "127.0.0.1");
  await fechar(servidor);
  return `http://127.0.0.1:${porta}`;
}

export function abrirNavegador() {
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
}

// Opens a page and records what would otherwise pass unnoticed: script errors and content
// policy refusals.
export async function abrirPagina(navegador, { largura = 1280, altura = 800 } = {}) {
  const contexto = await navegador.newContext({ viewport: { width: largura, height: altura } });
  const pagina = await contexto.newPage();
  const problemas = [];
  pagina.on("pageerror", (erro) => problemas.push(`erro: ${erro.message}`));
  pagina.on("console", (mensagem) => {
    if (mensagem.type() === "error" && /Content Security Policy/i.test(mensagem.text())) {
      problemas.push(`política: ${mensagem.text()}`);
    }
  });
  return { contexto, pagina, problemas, fechar: () => contexto.close() };
}

// Stand-in for the shell's bridge object. Every call is recorded; `responder(nome, argumentos)`
// decides the answer: {valor} resolves, {erro} rejects with that text, a promise waits.
export async function instalarPonteFalsa(pagina, responder = () => ({ valor: null })) {
  const ponte = { chamadas: [], responder };
  await pagina.exposeFunction("__norvaPonteFalsa", async (nome, argumentos) => {
    ponte.chamadas.push({ nome, argumentos });
    const resposta = await ponte.responder(nome, argumentos);
    return resposta ?? { valor: null };
  });
  await pagina.addInitScript(() => {
    const ouvintes = new Map();
    const chamar = (nome, argumentos) =>
      window
        .__norvaPonteFalsa(nome, argumentos ?? null)
        .then((r) => ("erro" in r ? Promise.reject(r.erro) : r.valor));
    window.__norvaOuvintes = ouvintes;
    window.__NORVA_PONTE__ = {
      invocar: chamar,
      ouvir(evento, funcao) {
        if (!ouvintes.has(evento)) ouvintes.set(evento, []);
        ouvintes.get(evento).push(funcao);
      },
      janelaMaximizada: () => chamar("(janelaMaximizada)"),
      arrastarJanela() {
        chamar("(arrastarJanela)").catch(() => {});
      },
    };
  });
  ponte.nomes = () => ponte.chamadas.map((c) => c.nome);
  // Delivers an event as the shell does; with no payload argument the handler gets none.
  ponte.emitir = (evento, ...carga) =>
    pagina.evaluate(
      ([nome, temCarga, valor]) => {
        for (const funcao of window.__norvaOuvintes.get(nome) ?? []) {
          if (temCarga) funcao(valor);
          else funcao();
        }
      },
      [evento, carga.length > 0, carga[0]],
    );
  return ponte;
}

export function adiado() {
  let resolver;
  const promessa = new Promise((r) => {
    resolver = r;
  });
  return { promessa, resolver };
}

export async function esperarAte(condicao, descricao, tempoMs = 5000) {
  const limite = Date.now() + tempoMs;
  for (;;) {
    if (await condicao()) return;
    if (Date.now() > limite) throw new Error(`tempo esgotado esperando: ${descricao}`);
    await new Promise((r) => setTimeout(r, 15));
  }
}

export function pausa(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Each row `[seletor, esperado]` or `[seletor, atributo, esperado]` with what the page holds in
// its place: the element's text content with white space collapsed, or that attribute; null
// for a missing element. Compared with the rows themselves, a failure names every wrong one.
export function lerTextos(pagina, linhas) {
  return pagina.evaluate(
    (linhas) =>
      linhas.map((linha) => {
        const elemento = document.querySelector(linha[0]);
        if (linha.length === 3) {
          return [linha[0], linha[1], elemento?.getAttribute(linha[1]) ?? null];
        }
        const texto = elemento ? elemento.textContent.replace(/\s+/g, " ").trim() : null;
        return [linha[0], texto];
      }),
    linhas,
  );
}

// Each row `[seletor, propriedade, esperado]` with the computed value in its place; a selector
// ending in "::before" or "::after" reads that pseudo-element. Custom properties come trimmed.
export function lerValores(pagina, linhas) {
  return pagina.evaluate(
    (linhas) =>
      linhas.map(([seletor, propriedade]) => {
        const [elemento, pseudo] = seletor.split(/(?=::(?:before|after)$)/);
        const alvo = document.querySelector(elemento);
        const estilo = alvo ? getComputedStyle(alvo, pseudo ?? null) : null;
        return [seletor, propriedade, estilo?.getPropertyValue(propriedade).trim() ?? null];
      }),
    linhas,
  );
}

// As `lerValores`, each read with the pointer over the row's element, once the page's own
// transitions are switched off so that the value read is the one they end on.
export async function lerValoresSobOPonteiro(pagina, linhas) {
  await pagina.addStyleTag({ content: "*, *::before, *::after { transition: none !important; }" });
  const lidas = [];
  for (const linha of linhas) {
    await pagina.hover(linha[0]);
    lidas.push(...(await lerValores(pagina, [linha])));
  }
  await pagina.mouse.move(0, 0);
  return lidas;
}
