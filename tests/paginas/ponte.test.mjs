// The bridge in Chromium over both transports. WebKitGTK's: the page's object (ponte.js, main
// world) and the posting half (ponte-isolada.js) in an isolated world beside a fake WebKit
// message handler. WebView2's: ponte.js inside the Windows layer's document-created script
// (src/plataforma/windows/ponte-webview2.js), put together as the layer does, beside a fake
// window.chrome.webview. Message shapes, answers, rejections as text, events, the size limit,
// who gets the object, and an object that pages cannot change.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { PAGINAS, abrirNavegador, abrirPagina, esperarAte, pausa, servirPaginas } from "./apoio.mjs";

const TOKEN = "tok-3f9a";
const MUNDO = "norva-ponte";
const fonte = await fs.readFile(path.join(PAGINAS, "ponte.js"), "utf8");
const fonteDoMundo = await fs.readFile(path.join(PAGINAS, "ponte-isolada.js"), "utf8");
const doMundo = fonteDoMundo.replace("__NORVA_TOKEN__", () => JSON.stringify(TOKEN));
const moldeWebView2 = await fs.readFile(
  path.join(PAGINAS, "..", "src", "plataforma", "windows", "ponte-webview2.js"),
  "utf8",
);
const TRANSPORTES = ["webkit", "webview2"];

// The document-created script of the Windows layer for pages of `origem`.
function scriptWebView2(origem) {
  return moldeWebView2
    .replace("__NORVA_ORIGEM_DAS_PAGINAS__", () => JSON.stringify(origem))
    .replace("__NORVA_TOKEN__", () => JSON.stringify(TOKEN))
    .replace("/* __NORVA_PONTE__ */", () => fonte);
}

// window.chrome.webview as the runtime gives it to a page: postMessage takes the call's
// string, which window.__mensagens keeps parsed; window.__responderFalso answers it as the
// program would, with a message; window.__eventoDoPrograma posts an event;
// window.__lancarSincrono makes postMessage throw at once.
const WEBVIEW_FALSO = `
  (() => {
    // Native code: nothing a page replaces later reaches it.
    const analisar = JSON.parse;
    const despachar = Function.prototype.call.bind(EventTarget.prototype.dispatchEvent);
    window.__mensagens = [];
    window.__responderFalso = () => null;
    const webview = new EventTarget();
    const postar = (dados) => {
      const evento = new Event("message");
      Reflect.defineProperty(evento, "data", { value: dados });
      despachar(webview, evento);
    };
    webview.postMessage = (texto) => {
      if (window.__lancarSincrono) throw new TypeError(window.__lancarSincrono);
      const { id, chamada } = analisar(texto);
      window.__mensagens.push({ ...chamada, __tipoDaMensagem: typeof texto });
      Promise.resolve().then(() => window.__responderFalso(chamada)).then(
        (valor) => postar({ norva: "resposta", id, ok: true, valor: valor ?? null }),
        (erro) => postar({ norva: "resposta", id, ok: false, erro: erro instanceof Error ? erro.message : erro }));
    };
    window.__eventoDoPrograma = (evento, carga) => postar({ norva: "evento", evento, carga });
    window.__respostaSolta = (dados) => postar(dados);
    window.chrome = { webview };
  })();
`;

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
    extras: {
      "/vazia.html": "<!doctype html><title>vazia</title>",
      "/com-quadro.html": '<!doctype html><title>quadro</title><iframe src="/vazia.html"></iframe>',
    },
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

// WebView2 runs the document-created script in every document and frame, in the page's world.
async function injetarWebView2(aberta, { webview = true, origem = servidor.origem } = {}) {
  await aberta.pagina.addInitScript((webview ? WEBVIEW_FALSO : "") + scriptWebView2(origem));
}

async function comPonte({ handler = true, transporte = "webkit" } = {}, corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    const cdp =
      transporte === "webkit"
        ? await injetar(aberta, { handler })
        : await injetarWebView2(aberta, { webview: handler });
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

test("the token placeholder stands once, for a JSON literal, in the posting half alone", () => {
  assert.equal(fonteDoMundo.split("__NORVA_TOKEN__").length - 1, 1);
  assert.match(fonteDoMundo, /const token = __NORVA_TOKEN__;/);
  assert.equal(fonte.includes("__NORVA_TOKEN__"), false);
  assert.equal(fonte.includes("messageHandlers"), false);
});

for (const transporte of TRANSPORTES) {
describe(`${transporte}: invocar`, () => {
  const envios = [
    { nome: "no arguments", args: [], argumentos: {} },
    { nome: "null arguments", args: [null], argumentos: {} },
    { nome: "an argument object", args: [{ texto: "Norva · BI" }], argumentos: { texto: "Norva · BI" } },
  ];
  for (const caso of envios) {
    test(`posts a command message with ${caso.nome}`, async () => {
      await comPonte({ transporte }, async ({ pagina }) => {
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
      await comPonte({ transporte }, async ({ pagina }) => {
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
      await comPonte({ transporte }, async ({ pagina }) => {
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
    await comPonte({ transporte }, async ({ pagina }) => {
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

  // WebKitGTK's page world holds nothing that reaches the shell.
  if (transporte === "webkit") {
    test("the page world has no handler and no token; a handler it makes reaches nothing", async () => {
      await comPonte({ transporte }, async ({ pagina }) => {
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
  }

  // The page world refuses before sending; the other half and the shell check again.
  const tamanhos = [
    { nome: "just under the limit", unidades: 65536 - 100, passa: true },
    { nome: "over the limit", unidades: 65536, passa: false },
    { nome: "64 MB", unidades: 64 << 20, passa: false },
  ];
  for (const caso of tamanhos) {
    test(`a call whose JSON is ${caso.nome} ${caso.passa ? "is sent" : "is refused and not sent"}`, async () => {
      await comPonte({ transporte }, async ({ pagina }) => {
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

describe(`${transporte}: window operations`, () => {
  const consultas = [
    { nome: "true", resposta: true, esperado: true },
    { nome: "false", resposta: false, esperado: false },
    { nome: "a non-boolean", resposta: "true", esperado: false },
  ];
  for (const caso of consultas) {
    test(`janelaMaximizada with a reply of ${caso.nome}`, async () => {
      await comPonte({ transporte }, async ({ pagina }) => {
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
    await comPonte({ transporte }, async ({ pagina }) => {
      const erro = await pagina.evaluate(() => {
        window.__responderFalso = () => Promise.reject(new Error("não permitido"));
        return window.__NORVA_PONTE__.janelaMaximizada().catch((e) => e);
      });
      assert.equal(erro, "não permitido");
    });
  });

  test("arrastarJanela posts its operation and swallows a refusal", async () => {
    await comPonte({ transporte }, async ({ pagina }) => {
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
}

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

describe("webview2", () => {
  test("an event the program posts reaches the page's listeners; stray replies are ignored", async () => {
    await comPonte({ transporte: "webview2" }, async ({ pagina }) => {
      const recebidos = await pagina.evaluate(async () => {
        const lista = [];
        window.__NORVA_PONTE__.ouvir("norva-max", (v) => lista.push(["max", v]));
        window.__NORVA_PONTE__.ouvir("norva-contexto", (v) => lista.push(["contexto", v]));
        window.__eventoDoPrograma("norva-max", true);
        window.__eventoDoPrograma("norva-contexto", 'Norva · \u2028 "BI"');
        window.__respostaSolta({ norva: "resposta", id: 99, ok: true, valor: 1 });
        window.__respostaSolta("norva-max");
        window.__respostaSolta(null);
        window.__responderFalso = () => "ok";
        lista.push(["invocar", await window.__NORVA_PONTE__.invocar("obter_config")]);
        return lista;
      });
      assert.deepEqual(recebidos, [
        ["max", true],
        ["contexto", 'Norva · \u2028 "BI"'],
        ["invocar", "ok"],
      ]);
    });
  });

  // A script of the page runs after the bridge's and may replace any built-in: a call then goes
  // through the page's functions, the token through none of them, since the bridge's script
  // took what carries the token as it started.
  test("a page script that replaces the built-ins a call goes through sees no token", async () => {
    await comPonte({ transporte: "webview2" }, async ({ pagina }) => {
      const vistos = await pagina.evaluate(async () => {
        const vistos = [];
        // The spy itself goes through none of what it replaces.
        const espiar = (alvo, nome) => {
          const original = alvo[nome];
          alvo[nome] = function (...args) {
            let texto = nome;
            for (let i = 0; i < args.length; i++) {
              texto += " " + (typeof args[i] === "string" ? args[i] : typeof args[i]);
            }
            vistos[vistos.length] = texto;
            return Reflect.apply(original, this, args);
          };
        };
        for (const nome of ["stringify", "parse"]) espiar(JSON, nome);
        for (const nome of ["slice", "concat", "replace", "substring"]) espiar(String.prototype, nome);
        for (const nome of ["join", "map"]) espiar(Array.prototype, nome);
        espiar(Function.prototype, "bind");
        espiar(window.chrome.webview, "postMessage");
        for (const nome of ["addEventListener", "dispatchEvent"]) espiar(EventTarget.prototype, nome);
        window.__responderFalso = () => "ok";
        const resposta = await window.__NORVA_PONTE__.invocar("obter_config", { texto: "Norva" });
        return { resposta, vistos };
      });
      assert.equal(vistos.resposta, "ok");
      // The spies are in place: the call's own arguments went through the page's JSON.
      assert.ok(vistos.vistos.some((v) => v.startsWith("stringify ")), JSON.stringify(vistos.vistos));
      for (const visto of vistos.vistos) assert.equal(visto.includes(TOKEN), false, visto);
      assert.deepEqual(
        (await mensagens(pagina)).map((m) => m.token),
        [TOKEN],
      );
    });
  });

  // The document-created script runs everywhere; only the embedded origin's top level goes on.
  const documentos = [
    { nome: "the top-level document of the embedded origin", origem: null, quadro: false, tem: true },
    { nome: "a document of another origin", origem: "http://norva.localhost", quadro: false, tem: false },
    { nome: "a frame of the embedded origin", origem: null, quadro: true, tem: false },
  ];
  for (const caso of documentos) {
    test(`${caso.nome} ${caso.tem ? "gets" : "does not get"} the bridge object`, async () => {
      const aberta = await abrirPagina(navegador);
      try {
        await injetarWebView2(aberta, { origem: caso.origem ?? servidor.origem });
        await aberta.pagina.goto(`${servidor.origem}/${caso.quadro ? "com-quadro" : "vazia"}.html`);
        const alvo = caso.quadro ? aberta.pagina.frames().find((q) => q !== aberta.pagina.mainFrame()) : aberta.pagina;
        assert.ok(alvo, "the frame did not load");
        assert.equal(await alvo.evaluate(() => "__NORVA_PONTE__" in window), caso.tem);
        assert.equal(await alvo.evaluate(() => typeof tokenDaPonte), "undefined");
        assert.equal(await alvo.evaluate(() => typeof canalDaPonte), "undefined");
        assert.deepEqual(aberta.problemas, []);
      } finally {
        await aberta.fechar();
      }
    });
  }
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

  for (const transporte of TRANSPORTES) {
    test(`${transporte}: is not defined when the message handler is missing`, async () => {
      await comPonte({ handler: false, transporte }, async ({ pagina }) => {
        assert.equal(await pagina.evaluate(() => "__NORVA_PONTE__" in window), false);
      });
    });
  }
});

describe("back/forward cache", () => {
  // The shell replaces the view's credential once the view leaves the embedded pages, so a page
  // shown again from the cache would hold a bridge that never works; a fresh load re-arms it.
  for (const transporte of TRANSPORTES) {
    test(`${transporte}: a page shown again from the cache loads afresh; a first show does not`, async () => {
      await comPonte({ transporte }, async ({ pagina }) => {
        let cargas = 0;
        pagina.on("load", () => cargas++);
        await pagina.evaluate(() => {
          window.__marca = "antes";
          dispatchEvent(new PageTransitionEvent("pageshow", { persisted: false }));
        });
        await pausa(200);
        assert.equal(cargas, 0);
        assert.equal(await pagina.evaluate(() => window.__marca), "antes");
        await Promise.all([
          pagina.waitForEvent("load"),
          pagina.evaluate(() => dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }))),
        ]);
        assert.equal(await pagina.evaluate(() => window.__marca), undefined);
        await pagina.evaluate(() => window.__NORVA_PONTE__.invocar("obter_config"));
        assert.equal((await mensagens(pagina)).at(-1).nome, "obter_config");
      });
    });
  }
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
