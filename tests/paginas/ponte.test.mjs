// The bridge object script against a fake WebKit message handler: message shapes, answers,
// rejections as text, events, and an object that pages cannot change.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { PAGINAS, abrirNavegador, abrirPagina, esperarAte, servirPaginas } from "./apoio.mjs";

const TOKEN = "tok-3f9a";
const fonte = await fs.readFile(path.join(PAGINAS, "ponte.js"), "utf8");

// The fake handler keeps every message (as the real one would receive it, structured-cloned)
// and answers through window.__responderFalso, which a test may replace at any time.
const HANDLER_FALSO = `
  window.__mensagens = [];
  window.__responderFalso = () => null;
  window.webkit = { messageHandlers: { norva: { postMessage(mensagem) {
    if (window.__lancarSincrono) throw new TypeError(window.__lancarSincrono);
    window.__mensagens.push(structuredClone(mensagem));
    return Promise.resolve().then(() => window.__responderFalso(mensagem));
  } } } };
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

async function comPonte({ handler = true } = {}, corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    const injetada = fonte.replace('"__NORVA_TOKEN__"', JSON.stringify(TOKEN));
    await aberta.pagina.addInitScript((handler ? HANDLER_FALSO : "") + injetada);
    await aberta.pagina.goto(`${servidor.origem}/vazia.html`);
    await corpo(aberta);
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
}

const mensagens = (pagina) => pagina.evaluate(() => window.__mensagens);

test("the token placeholder is one JavaScript string literal that the program can replace", () => {
  assert.equal(fonte.split("__NORVA_TOKEN__").length - 1, 1);
  assert.match(fonte, /"__NORVA_TOKEN__"/);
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

  test("a page that replaces the handler later still reaches the original one", async () => {
    await comPonte({}, async ({ pagina }) => {
      await pagina.evaluate(async () => {
        const original = window.__mensagens;
        window.webkit.messageHandlers.norva.postMessage = () => Promise.resolve("falso");
        window.webkit = { messageHandlers: { norva: { postMessage: () => "falso" } } };
        window.__mensagens = original;
        await window.__NORVA_PONTE__.invocar("navegar_voltar");
      });
      assert.equal((await mensagens(pagina)).length, 1);
    });
  });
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

describe("events", () => {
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
      const injetada = fonte.replace('"__NORVA_TOKEN__"', JSON.stringify(TOKEN));
      await aberta.pagina.addInitScript(HANDLER_FALSO + injetada);
      await aberta.pagina.goto(`${paginas.origem}/titlebar.html`);
      await aberta.pagina.click("#b-min");
      await esperarAte(async () => (await mensagens(aberta.pagina)).length === 2, "two messages");
      assert.deepEqual(await mensagens(aberta.pagina), [
        { token: TOKEN, tipo: "operacao", nome: "janela_maximizada" },
        { token: TOKEN, tipo: "comando", nome: "janela_minimizar", argumentos: {} },
      ]);
      await aberta.pagina.evaluate(() => {
        window.__NORVA_PONTE__.__entregar("norva-max", true);
        window.__NORVA_PONTE__.__entregar("norva-contexto", " Norva · Conecta ");
      });
      assert.equal(await aberta.pagina.getAttribute("#b-max", "title"), "Restaurar");
      assert.equal(await aberta.pagina.textContent("#tb-contexto"), "Norva · Conecta");
      assert.deepEqual(aberta.problemas, []);
    } finally {
      await aberta.fechar();
      await paginas.fechar();
    }
  });
});
