// The bridge's two halves in Chromium, each in its own world as the shell injects them: the
// page's object (ponte.js, main world) and the posting half (ponte-isolada.js) in an isolated
// world beside a fake WebKit message handler. Message shapes, answers, rejections as text,
// events, the size limit, and an object that pages cannot change.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { PAGINAS, abrirNavegador, abrirPagina, esperarAte, servirPaginas } from "./apoio.mjs";

const TOKEN = "tok-3f9a";
const MUNDO = "norva-ponte";
const fonte = await fs.readFile(path.join(PAGINAS, "ponte.js"), "utf8");
const fonteDoMundo = await fs.readFile(path.join(PAGINAS, "ponte-isolada.js"), "utf8");
const doMundo = fonteDoMundo.replace('"__NORVA_TOKEN__"', JSON.stringify(TOKEN));

// The fake handler lives in the bridge's world, where WebKit would put the real one. It hands
// each message (the string the posting half sent) to the main world, whose window.__mensagens
// keeps it parsed and whose window.__responderFalso (a test may replace it at any time) gives
// the answer; window.__lancarSincrono makes postMessage throw at once.
const HANDLER_FALSO = `
  (() => {
    let proximo = 0;
    const pendentes = new Map();
    addEventListener("teste:resposta", (e) => {
      const r = JSON.parse(e.detail);
      const p = pendentes.get(r.id);
      pendentes.delete(r.id);
      if (r.ok) p.resolver(r.valor);
      else p.rejeitar(r.comoErro ? new Error(r.erro) : r.erro);
    });
    window.webkit = { messageHandlers: { norva: { postMessage(mensagem) {
      const id = ++proximo;
      const pedido = new CustomEvent("teste:pedido", { cancelable: true, detail: JSON.stringify({ id, mensagem }) });
      if (!dispatchEvent(pedido)) throw new TypeError(document.documentElement.dataset.testeErro);
      return new Promise((resolver, rejeitar) => pendentes.set(id, { resolver, rejeitar }));
    } } } };
  })();
`;
const LADO_DO_TESTE = `
  window.__mensagens = [];
  window.__responderFalso = () => null;
  addEventListener("teste:pedido", (e) => {
    const { id, mensagem } = JSON.parse(e.detail);
    if (window.__lancarSincrono) {
      document.documentElement.dataset.testeErro = window.__lancarSincrono;
      e.preventDefault();
      return;
    }
    const dados = typeof mensagem === "string" ? JSON.parse(mensagem) : mensagem;
    window.__mensagens.push({ ...dados, __tipoDaMensagem: typeof mensagem });
    const responder = (r) => dispatchEvent(new CustomEvent("teste:resposta", { detail: JSON.stringify({ id, ...r }) }));
    Promise.resolve().then(() => window.__responderFalso(dados)).then(
      (valor) => responder({ ok: true, valor }),
      (erro) => responder(erro instanceof Error ? { ok: false, erro: erro.message, comoErro: true } : { ok: false, erro }));
  });
`;

let navegador;
let servidor;

before(async () => {
  navegador = await abrirNavegador();
  servidor = await servirPaginas({
    soExtras: true,
    extras: { "/vazia.html": "<!doctype html><title>vazia</title>" },
  });
});

after(async () => {
  await navegador?.close();
  await servidor?.fechar();
});

// Puts the posting half (and the fake handler, unless `handler` is false) into the bridge's
// world of every new document of the page, and the bridge object into its main world.
async function injetar(aberta, { handler = true } = {}) {
  const cdp = await aberta.contexto.newCDPSession(aberta.pagina);
  cdp.__contextos = [];
  cdp.on("Runtime.executionContextCreated", ({ context }) => cdp.__contextos.push(context));
  await cdp.send("Page.enable");
  await cdp.send("Page.addScriptToEvaluateOnNewDocument", {
    source: (handler ? HANDLER_FALSO : "") + doMundo,
    worldName: MUNDO,
  });
  await aberta.pagina.addInitScript(LADO_DO_TESTE + fonte);
  return cdp;
}

async function comPonte({ handler = true } = {}, corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    const cdp = await injetar(aberta, { handler });
    await aberta.pagina.goto(`${servidor.origem}/vazia.html`);
    await corpo({ ...aberta, cdp });
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
}

// What reached the handler, each message as the shell reads it; every one was a string.
const mensagens = async (pagina) => {
  const lista = await pagina.evaluate(() => window.__mensagens);
  for (const m of lista) assert.equal(m.__tipoDaMensagem, "string");
  return lista.map(({ __tipoDaMensagem, ...m }) => m);
};

test("the token placeholder is one JavaScript string literal of the posting half alone", () => {
  assert.equal(fonteDoMundo.split("__NORVA_TOKEN__").length - 1, 1);
  assert.match(fonteDoMundo, /"__NORVA_TOKEN__"/);
  assert.equal(fonte.includes("__NORVA_TOKEN__"), false);
  assert.equal(fonte.includes("messageHandlers"), false);
});

describe("invocar", () => {
  const envios = [
    { nome: "no arguments", args: [], argumentos: {} },
    { nome: "null arguments", args: [null], argumentos: {} },
    { nome: "an argument object", args: [{ texto: "Norva · BI" }], argumentos: { texto: "Norva · BI" } },
  ];
  for (const caso of envios) {
    test(`posts a command message with ${caso.nome}`, async () => {
      await comPonte({}, async ({ pagina }) => {
        await pagina.evaluate((args) => window.__NORVA_PONTE__.invocar("obter_config", ...args), caso.args);
        assert.deepEqual(await mensagens(pagina), [
          { token: TOKEN, tipo: "comando", nome: "obter_config", argumentos: caso.argumentos },
        ]);
      });
    });
  }

  const respostas = [
    { nome: "an object", valor: { hub_url: "http://127.0.0.1:8796", tem_codigo_pendente: false } },
    { nome: "null", valor: null },
    { nome: "false", valor: false },
    { nome: "a string", valor: "ok" },
  ];
  for (const caso of respostas) {
    test(`resolves with the reply value: ${caso.nome}`, async () => {
      await comPonte({}, async ({ pagina }) => {
        const valor = await pagina.evaluate((v) => {
          window.__responderFalso = () => v;
          return window.__NORVA_PONTE__.invocar("obter_config");
        }, caso.valor);
        assert.deepEqual(valor, caso.valor);
      });
    });
  }

  // Each row installs a handler behaviour (page-side source) and names the text expected.
  const rejeicoes = [
    {
      nome: "an Error rejection",
      instalar: `window.__responderFalso = () => { throw new Error("Webview principal não encontrado"); }`,
      texto: "Webview principal não encontrado",
    },
    {
      nome: "a string rejection",
      instalar: `window.__responderFalso = () => Promise.reject("comando desconhecido")`,
      texto: "comando desconhecido",
    },
    {
      nome: "a handler that throws synchronously",
      instalar: `window.__lancarSincrono = "quebrado"`,
      texto: "quebrado",
    },
  ];
  for (const caso of rejeicoes) {
    test(`rejects with text on ${caso.nome}`, async () => {
      await comPonte({}, async ({ pagina }) => {
        const resultado = await pagina.evaluate(async (instalar) => {
          // eslint-disable-next-line no-eval
          (0, eval)(instalar);
          try {
            await window.__NORVA_PONTE__.invocar("abrir_hub");
            return { resolvida: true };
          } catch (erro) {
            return { resolvida: false, tipo: typeof erro, erro };
          }
        }, caso.instalar);
        assert.deepEqual(resultado, { resolvida: false, tipo: "string", erro: caso.texto });
      });
    });
  }

  test("an argument that cannot be sent rejects with text and posts nothing", async () => {
    await comPonte({}, async ({ pagina }) => {
      const erro = await pagina.evaluate(() =>
        window.__NORVA_PONTE__.invocar("atualizar_contexto", { texto: () => 1 }).then(
          () => null,
          (e) => e,
        ),
      );
      assert.equal(typeof erro, "string");
      assert.ok(erro.length > 0);
      assert.deepEqual(await mensagens(pagina), []);
    });
  });

  test("the page world has no handler and no token; a handler it makes reaches nothing", async () => {
    await comPonte({}, async ({ pagina }) => {
      const visto = await pagina.evaluate(async () => {
        const antes = { webkit: typeof window.webkit, chaves: Object.keys(window.__NORVA_PONTE__) };
        let falsos = 0;
        window.webkit = { messageHandlers: { norva: { postMessage: () => falsos++ } } };
        await window.__NORVA_PONTE__.invocar("navegar_voltar");
        return { ...antes, falsos, texto: document.documentElement.outerHTML.includes("tok-3f9a") };
      });
      assert.deepEqual(visto, {
        webkit: "undefined",
        chaves: ["invocar", "ouvir", "janelaMaximizada", "arrastarJanela", "__entregar"],
        falsos: 0,
        texto: false,
      });
      assert.equal((await mensagens(pagina)).length, 1);
    });
  });

  // The page world refuses before sending; the other half and the shell check again.
  const tamanhos = [
    { nome: "just under the limit", unidades: 65536 - 100, passa: true },
    { nome: "over the limit", unidades: 65536, passa: false },
    { nome: "64 MB", unidades: 64 << 20, passa: false },
  ];
  for (const caso of tamanhos) {
    test(`a call whose JSON is ${caso.nome} ${caso.passa ? "is sent" : "is refused and not sent"}`, async () => {
      await comPonte({}, async ({ pagina }) => {
        const erro = await pagina.evaluate(
          (n) => window.__NORVA_PONTE__.invocar("atualizar_contexto", { texto: "x".repeat(n) }).then(() => null, (e) => e),
          caso.unidades,
        );
        assert.equal(erro, caso.passa ? null : "Chamada da ponte grande demais.");
        assert.equal((await mensagens(pagina)).length, caso.passa ? 1 : 0);
      });
    });
  }
});

describe("window operations", () => {
  const consultas = [
    { nome: "true", resposta: true, esperado: true },
    { nome: "false", resposta: false, esperado: false },
    { nome: "a non-boolean", resposta: "true", esperado: false },
  ];
  for (const caso of consultas) {
    test(`janelaMaximizada with a reply of ${caso.nome}`, async () => {
      await comPonte({}, async ({ pagina }) => {
        const valor = await pagina.evaluate((r) => {
          window.__responderFalso = () => r;
          return window.__NORVA_PONTE__.janelaMaximizada();
        }, caso.resposta);
        assert.equal(valor, caso.esperado);
        assert.deepEqual(await mensagens(pagina), [
          { token: TOKEN, tipo: "operacao", nome: "janela_maximizada" },
        ]);
      });
    });
  }

  test("janelaMaximizada rejects with text", async () => {
    await comPonte({}, async ({ pagina }) => {
      const erro = await pagina.evaluate(() => {
        window.__responderFalso = () => Promise.reject(new Error("não permitido"));
        return window.__NORVA_PONTE__.janelaMaximizada().catch((e) => e);
      });
      assert.equal(erro, "não permitido");
    });
  });

  test("arrastarJanela posts its operation and swallows a refusal", async () => {
    await comPonte({}, async ({ pagina }) => {
      const rejeicoesSoltas = await pagina.evaluate(async () => {
        let soltas = 0;
        window.addEventListener("unhandledrejection", () => soltas++);
        window.__responderFalso = () => Promise.reject(new Error("botão solto"));
        const retorno = window.__NORVA_PONTE__.arrastarJanela();
        await new Promise((r) => setTimeout(r, 50));
        return { soltas, retorno: retorno === undefined };
      });
      assert.deepEqual(rejeicoesSoltas, { soltas: 0, retorno: true });
      assert.deepEqual(await mensagens(pagina), [
        { token: TOKEN, tipo: "operacao", nome: "arrastar_janela" },
      ]);
    });
  });
});

// Evaluates a script in the bridge's world of the page's top-level document (Runtime enabled
// before the document loaded, so its contexts were announced).
async function avaliarNoMundo(cdp, expressao) {
  const contextos = cdp.__contextos;
  const contexto = contextos && [...contextos].reverse().find((c) => c.name === MUNDO);
  assert.ok(contexto, "the bridge's world was not created");
  const r = await cdp.send("Runtime.evaluate", { expression: expressao, contextId: contexto.id });
  assert.equal(r.exceptionDetails, undefined, JSON.stringify(r.exceptionDetails));
  return r.result.value;
}

describe("events", () => {
  test("an event evaluated in the bridge's world reaches the page's listeners", async () => {
    const aberta = await abrirPagina(navegador);
    try {
      const cdp = await injetar(aberta);
      await cdp.send("Runtime.enable");
      await aberta.pagina.goto(`${servidor.origem}/vazia.html`);
      await aberta.pagina.evaluate(() => {
        window.__recebidos = [];
        window.__NORVA_PONTE__.ouvir("norva-max", (v) => window.__recebidos.push(["max", v]));
        window.__NORVA_PONTE__.ouvir("norva-contexto", (v) => window.__recebidos.push(["contexto", v]));
      });
      await avaliarNoMundo(cdp, 'window.__norvaPonteEntregar("norva-max", false)');
      await avaliarNoMundo(cdp, 'window.__norvaPonteEntregar("norva-contexto", "Norva · \\u2028 \\"BI\\"")');
      // The page world holds nothing of the bridge's world's.
      assert.equal(await aberta.pagina.evaluate(() => typeof window.__norvaPonteEntregar), "undefined");
      assert.deepEqual(await aberta.pagina.evaluate(() => window.__recebidos), [
        ["max", false],
        ["contexto", 'Norva · \u2028 "BI"'],
      ]);
      assert.deepEqual(aberta.problemas, []);
    } finally {
      await aberta.fechar();
    }
  });


  test("__entregar reaches every listener of the event, past one that throws", async () => {
    await comPonte({}, async ({ pagina }) => {
      const recebidos = await pagina.evaluate(() => {
        const lista = [];
        const ponte = window.__NORVA_PONTE__;
        const erroOriginal = console.error;
        console.error = () => {};
        ponte.ouvir("norva-max", () => {
          throw new Error("ouvinte quebrado");
        });
        ponte.ouvir("norva-max", (v) => lista.push(["max", v]));
        ponte.ouvir("norva-contexto", (v) => lista.push(["contexto", v]));
        ponte.ouvir("norva-contexto", "não é função");
        ponte.__entregar("norva-max", true);
        ponte.__entregar("norva-contexto", "Norva · BI");
        ponte.__entregar("norva-contexto", null);
        ponte.__entregar("outro-evento", 1);
        console.error = erroOriginal;
        return lista;
      });
      assert.deepEqual(recebidos, [
        ["max", true],
        ["contexto", "Norva · BI"],
        ["contexto", null],
      ]);
    });
  });
});

describe("the global object", () => {
  test("is frozen, not writable and not configurable", async () => {
    await comPonte({}, async ({ pagina }) => {
      const estado = await pagina.evaluate(() => {
        "use strict";
        const original = window.__NORVA_PONTE__;
        const tentativas = [
          () => {
            window.__NORVA_PONTE__ = {};
          },
          () => {
            original.invocar = () => Promise.resolve("falso");
          },
          () => {
            original.novo = 1;
          },
          () => delete window.__NORVA_PONTE__,
          () => Object.defineProperty(window, "__NORVA_PONTE__", { value: {} }),
        ];
        const falhas = tentativas.map((f) => {
          try {
            return f() === false;
          } catch {
            return true;
          }
        });
        const descritor = Object.getOwnPropertyDescriptor(window, "__NORVA_PONTE__");
        return {
          falhas,
          mesmo: window.__NORVA_PONTE__ === original,
          congelado: Object.isFrozen(original),
          gravavel: descritor.writable,
          configuravel: descritor.configurable,
          metodos: Object.keys(original).sort(),
        };
      });
      assert.deepEqual(estado, {
        falhas: [true, true, true, true, true],
        mesmo: true,
        congelado: true,
        gravavel: false,
        configuravel: false,
        metodos: ["__entregar", "arrastarJanela", "invocar", "janelaMaximizada", "ouvir"],
      });
    });
  });

  // WebKit runs the scripts of different worlds in no set order.
  test("is defined once the posting half has run, even after the object's own script", async () => {
    const aberta = await abrirPagina(navegador);
    try {
      const cdp = await aberta.contexto.newCDPSession(aberta.pagina);
      await aberta.pagina.addInitScript(LADO_DO_TESTE + fonte);
      await aberta.pagina.goto(`${servidor.origem}/vazia.html`);
      assert.equal(await aberta.pagina.evaluate(() => "__NORVA_PONTE__" in window), false);
      const { frameTree } = await cdp.send("Page.getFrameTree");
      const { executionContextId } = await cdp.send("Page.createIsolatedWorld", {
        frameId: frameTree.frame.id,
        worldName: MUNDO,
      });
      await cdp.send("Runtime.evaluate", { expression: HANDLER_FALSO + doMundo, contextId: executionContextId });
      await aberta.pagina.evaluate(() => window.__NORVA_PONTE__.invocar("navegar_inicio"));
      assert.deepEqual(await mensagens(aberta.pagina), [
        { token: TOKEN, tipo: "comando", nome: "navegar_inicio", argumentos: {} },
      ]);
      assert.deepEqual(aberta.problemas, []);
    } finally {
      await aberta.fechar();
    }
  });

  test("is not defined when the message handler is missing", async () => {
    await comPonte({ handler: false }, async ({ pagina }) => {
      assert.equal(await pagina.evaluate(() => "__NORVA_PONTE__" in window), false);
    });
  });
});

describe("with the pages", () => {
  test("the title bar drives the shell through the real bridge object", async () => {
    const paginas = await servirPaginas();
    const aberta = await abrirPagina(navegador, { largura: 1280, altura: 40 });
    try {
      const cdp = await injetar(aberta);
      await cdp.send("Runtime.enable");
      await aberta.pagina.goto(`${paginas.origem}/titlebar.html`);
      await aberta.pagina.click("#b-min");
      await esperarAte(async () => (await mensagens(aberta.pagina)).length === 2, "two messages");
      assert.deepEqual(await mensagens(aberta.pagina), [
        { token: TOKEN, tipo: "operacao", nome: "janela_maximizada" },
        { token: TOKEN, tipo: "comando", nome: "janela_minimizar", argumentos: {} },
      ]);
      // As the shell sends them: evaluated in the bridge's world.
      await avaliarNoMundo(cdp, 'window.__norvaPonteEntregar("norva-max", true)');
      await avaliarNoMundo(cdp, 'window.__norvaPonteEntregar("norva-contexto", " Norva · Conecta ")');
      assert.equal(await aberta.pagina.getAttribute("#b-max", "title"), "Restaurar");
      assert.equal(await aberta.pagina.textContent("#tb-contexto"), "Norva · Conecta");
      assert.deepEqual(aberta.problemas, []);
    } finally {
      await aberta.fechar();
      await paginas.fechar();
    }
  });
});
