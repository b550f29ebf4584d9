// Start page in Chromium: start-up with and without erro=1, the health probe, retries, the
// fallback without a bridge, the content policy, and every text and design value.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { after, before, describe, test } from "node:test";
import {
  abrirNavegador,
  abrirPagina,
  adiado,
  criarHub,
  enderecoSemServidor,
  esperarAte,
  instalarPonteFalsa,
  lerTextos,
  lerValores,
  lerValoresSobOPonteiro,
  pausa,
  servirPaginas,
} from "./apoio.mjs";

const SEM_CONEXAO = "Norva · Sem conexão";

// What a person sees of the page's state, in one record.
function lerTela(pagina) {
  return pagina.evaluate(() => {
    const pill = document.getElementById("status-pill");
    const botao = document.getElementById("b-tentar");
    return {
      carregando: !document.getElementById("estado-carregando").hidden,
      erro: !document.getElementById("estado-erro").hidden,
      pill: pill.textContent,
      pillErro: pill.classList.contains("erro"),
      botao: botao.textContent,
      desabilitado: botao.disabled,
      girando: !!botao.querySelector(".spin"),
      focado: document.activeElement === botao,
    };
  });
}

const TELA_DE_ERRO = {
  carregando: false,
  erro: true,
  pill: "Sem conexão",
  pillErro: true,
  botao: "Tentar de novo",
  desabilitado: false,
  girando: false,
  focado: true,
};

const TELA_TENTANDO = {
  carregando: false,
  erro: true,
  pill: "Conectando…",
  pillErro: false,
  botao: "Tentando…",
  desabilitado: true,
  girando: true,
  focado: false,
};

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

// Runs `corpo` with a fresh page whose bridge answers obter_config with `hubUrl`.
async function comPagina(opcoes, corpo) {
  const aberta = await abrirPagina(navegador);
  try {
    let ponte = null;
    if (opcoes.ponte !== false) {
      ponte = await instalarPonteFalsa(aberta.pagina, (nome) =>
        nome === "obter_config"
          ? { valor: { hub_url: opcoes.hubUrl, tem_codigo_pendente: false } }
          : { valor: null },
      );
    }
    await corpo({ ...aberta, ponte });
    assert.deepEqual(aberta.problemas, opcoes.problemasEsperados ?? []);
  } finally {
    await aberta.fechar();
  }
}

// A clicked button that turns disabled keeps the focus until the engine next updates the
// rendering, which moves the focus off it: what a person sees is the state after that.
function depoisDaPintura(pagina) {
  return pagina.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

function esperarErro(pagina) {
  return pagina.waitForSelector("#estado-erro:not([hidden])", { timeout: 8000 });
}

describe("start-up", () => {
  test("erro=1 shows the error card at once, with no config request and no probe", async () => {
    const hub = await criarHub();
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        await pagina.goto(`${paginas.origem}/index.html?erro=1`);
        await esperarAte(() => ponte.chamadas.length === 1, "atualizar_contexto");
        assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
        assert.deepEqual(ponte.chamadas, [
          { nome: "atualizar_contexto", argumentos: { texto: SEM_CONEXAO } },
        ]);
        await pausa(150);
        assert.equal(hub.pedidos.length, 0);
      });
    } finally {
      await hub.fechar();
    }
  });

  const consultas = [
    { nome: "erro=1 among other keys", consulta: "?x=2&erro=1", direto: true },
    { nome: "erro=true", consulta: "?erro=true", direto: false },
    { nome: "erro=01", consulta: "?erro=01", direto: false },
    { nome: "erro empty", consulta: "?erro=", direto: false },
    { nome: "erro=1 with a trailing space", consulta: "?erro=1%20", direto: false },
    { nome: "first erro key is not 1", consulta: "?erro=2&erro=1", direto: false },
    { nome: "no query", consulta: "", direto: false },
  ];
  for (const caso of consultas) {
    test(`query ${caso.nome}: ${caso.direto ? "error card" : "connection attempt"}`, async () => {
      const hub = await criarHub();
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
          await pagina.goto(`${paginas.origem}/index.html${caso.consulta}`);
          const ultimo = caso.direto ? "atualizar_contexto" : "abrir_hub";
          await esperarAte(() => ponte.nomes().includes(ultimo), ultimo);
          await pausa(100);
          assert.deepEqual(
            ponte.nomes(),
            caso.direto ? ["atualizar_contexto"] : ["obter_config", "abrir_hub"],
          );
          assert.equal(hub.sondas().length, caso.direto ? 0 : 1);
        });
      } finally {
        await hub.fechar();
      }
    });
  }
});

describe("health probe", () => {
  test("one GET to hubUrl/v1/saude with the current time, sent no-cors", async () => {
    const hub = await criarHub();
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        const antes = Date.now();
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        const [sonda] = hub.sondas();
        assert.equal(sonda.metodo, "GET");
        assert.match(sonda.url, /^\/v1\/saude\?t=\d+$/);
        const t = Number(sonda.url.split("=")[1]);
        assert.ok(t >= antes - 1000 && t <= Date.now() + 1000, `t=${t} is not the current time`);
        assert.equal(sonda.cabecalhos["sec-fetch-mode"], "no-cors");
      });
    } finally {
      await hub.fechar();
    }
  });

  const respostas = [
    { nome: "200", modo: 200, abre: true },
    { nome: "404", modo: 404, abre: true },
    { nome: "500", modo: 500, abre: true },
    { nome: "connection closed without an answer", modo: "derrubar", abre: false },
  ];
  for (const caso of respostas) {
    test(`a probe answered with ${caso.nome} ${caso.abre ? "opens" : "does not open"} the hub`, async () => {
      const hub = await criarHub({ modo: caso.modo });
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
          await pagina.goto(`${paginas.origem}/index.html`);
          if (caso.abre) {
            await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
            await pausa(100);
            const tela = await lerTela(pagina);
            assert.equal(tela.carregando, true, "the screen stays on the loading card");
            assert.equal(tela.erro, false);
            assert.deepEqual(ponte.nomes(), ["obter_config", "abrir_hub"]);
          } else {
            await esperarErro(pagina);
            assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
            assert.deepEqual(ponte.nomes(), ["obter_config", "atualizar_contexto"]);
          }
        });
      } finally {
        await hub.fechar();
      }
    });
  }

  test("a refused connection shows the error state and sets the offline label", async () => {
    const endereco = await enderecoSemServidor();
    await comPagina({ hubUrl: endereco }, async ({ pagina, ponte }) => {
      await pagina.goto(`${paginas.origem}/index.html`);
      await esperarErro(pagina);
      await esperarAte(() => ponte.nomes().length === 2, "atualizar_contexto");
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
      assert.deepEqual(ponte.chamadas[1], {
        nome: "atualizar_contexto",
        argumentos: { texto: SEM_CONEXAO },
      });
    });
  });

  test("the shell's connecting label arriving after the offline one is answered with the offline label again", async () => {
    const casos = [
      { nome: "the start page's connecting label", rotulo: "Conectando à Norva…", reenvia: true },
      { nome: "the same, padded", rotulo: "  Conectando à Norva…  ", reenvia: true },
      { nome: "the offline label", rotulo: SEM_CONEXAO, reenvia: false },
      { nome: "a hub label", rotulo: "Norva Hub", reenvia: false },
      { nome: "no text", rotulo: 42, reenvia: false },
    ];
    const endereco = await enderecoSemServidor();
    await comPagina({ hubUrl: endereco }, async ({ pagina, ponte }) => {
      await pagina.goto(`${paginas.origem}/index.html`);
      await esperarErro(pagina);
      await esperarAte(() => ponte.nomes().length === 2, "atualizar_contexto");
      for (const caso of casos) {
        const antes = ponte.chamadas.length;
        await ponte.emitir("norva-contexto", caso.rotulo);
        if (caso.reenvia) {
          await esperarAte(() => ponte.chamadas.length === antes + 1, `${caso.nome}: atualizar_contexto`);
          assert.deepEqual(ponte.chamadas[antes], {
            nome: "atualizar_contexto",
            argumentos: { texto: SEM_CONEXAO },
          });
        } else {
          await pausa(100);
          assert.equal(ponte.chamadas.length, antes, caso.nome);
        }
      }
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
    });
  });

  test("while loading or retrying the connecting label is left alone", async () => {
    await comPagina({}, async ({ pagina, ponte }) => {
      const config = adiado();
      ponte.responder = (nome) => (nome === "obter_config" ? config.promessa : { valor: null });
      await pagina.goto(`${paginas.origem}/index.html`);
      await esperarAte(() => ponte.nomes().includes("obter_config"), "obter_config");
      await ponte.emitir("norva-contexto", "Conectando à Norva…");
      await pausa(100);
      assert.deepEqual(ponte.nomes(), ["obter_config"]);
    });
    const endereco = await enderecoSemServidor();
    await comPagina({ hubUrl: endereco }, async ({ pagina, ponte }) => {
      const config = adiado();
      ponte.responder = (nome) => (nome === "obter_config" ? config.promessa : { valor: null });
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      await esperarAte(() => ponte.chamadas.length === 1, "atualizar_contexto");
      await pagina.click("#b-tentar");
      // The click focused the button it then disabled; the browser moves the focus off it at
      // its next rendering update, which a loaded machine may not have reached yet.
      await depoisDaPintura(pagina);
      assert.deepEqual(await lerTela(pagina), TELA_TENTANDO);
      await ponte.emitir("norva-contexto", "Conectando à Norva…");
      await pausa(100);
      assert.deepEqual(ponte.nomes(), ["atualizar_contexto", "obter_config"]);
    });
  });

  test("a hub that has not answered after 3200 ms is given up", async () => {
    const hub = await criarHub({ modo: "pendurar" });
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        // Paused, so that only runFor moves the page's timers.
        await pagina.clock.install({ time: 1_000_000 });
        await pagina.clock.pauseAt(1_001_000);
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarAte(() => hub.sondas().length === 1, "the probe");
        await pagina.clock.runFor(3199);
        assert.equal((await lerTela(pagina)).carregando, true, "still waiting at 3199 ms");
        await pagina.clock.runFor(2);
        await esperarErro(pagina);
        assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
        assert.ok(!ponte.nomes().includes("abrir_hub"));
      });
    } finally {
      await hub.fechar();
    }
  });

  test("a hub outside the policy's connection sources is never reached", async () => {
    // 127.0.0.2 is loopback too, but only 127.0.0.1 and localhost are admitted.
    const hub = await criarHub({ host: "127.0.0.2" });
    try {
      await comPagina(
        { hubUrl: hub.url, problemasEsperados: undefined },
        async ({ pagina, ponte, problemas }) => {
          await pagina.goto(`${paginas.origem}/index.html`);
          await esperarErro(pagina);
          assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
          assert.equal(hub.pedidos.length, 0);
          assert.ok(!ponte.nomes().includes("abrir_hub"));
          assert.ok(problemas.length > 0, "the refusal is reported");
          for (const problema of problemas) assert.match(problema, /127\.0\.0\.2.*Content Security Policy/);
          problemas.length = 0;
        },
      );
    } finally {
      await hub.fechar();
    }
  });
});

// The shell's document-start script, as the shell writes it.
function configuracaoDoDocumento(pagina, valor) {
  return pagina.addInitScript((v) => {
    Object.defineProperty(window, "__NORVA_CONFIG__", {
      value: Object.freeze(v),
      writable: false,
      configurable: false,
      enumerable: false,
    });
  }, valor);
}

// The shell's document-start probe, the file itself, put after the configuration as the
// shell puts it.
const SONDA_DO_DOCUMENTO = fs.readFileSync(new URL("../../pages/sonda-inicial.js", import.meta.url), "utf8");
function sondaDoDocumento(pagina) {
  return pagina.addInitScript({ content: SONDA_DO_DOCUMENTO });
}

describe("configuration with the document", () => {
  test("the first attempt probes the configured hub with no obter_config, and the footer names the system", async () => {
    const hub = await criarHub();
    try {
      // The bridge would send the probe elsewhere: only the document's address may be used.
      await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina, ponte }) => {
        await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        await pausa(100);
        assert.deepEqual(ponte.nomes(), ["abrir_hub"]);
        assert.equal(hub.sondas().length, 1);
        assert.equal(await pagina.textContent("footer > .mono-tag"), "DESKTOP · LINUX");
      });
    } finally {
      await hub.fechar();
    }
  });

  test("the probe leaves before the style sheet and the fonts have arrived", async () => {
    const hub = await criarHub();
    try {
      await comPagina({}, async ({ pagina, ponte }) => {
        await pagina.route(/\/(styles\.css|.*\.woff2)$/, () => {});
        await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
        await pagina.goto(`${paginas.origem}/index.html`, { waitUntil: "commit" });
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        assert.equal(hub.sondas().length, 1);
      });
    } finally {
      await hub.fechar();
    }
  });

  test("a retry asks obter_config again and probes the address it gives", async () => {
    const fora = await enderecoSemServidor();
    const hub = await criarHub();
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        await configuracaoDoDocumento(pagina, { hub_url: fora, rodape: "DESKTOP · WINDOWS" });
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarErro(pagina);
        await esperarAte(() => ponte.nomes().includes("atualizar_contexto"), "atualizar_contexto");
        assert.equal(hub.sondas().length, 0);
        await pagina.click("#b-tentar");
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        assert.deepEqual(ponte.nomes(), ["atualizar_contexto", "obter_config", "abrir_hub"]);
        assert.equal(hub.sondas().length, 1);
      });
    } finally {
      await hub.fechar();
    }
  });

  test("the document's probe is the first attempt's: it leaves before main.js arrives, and the page sends no other", async () => {
    const hub = await criarHub();
    try {
      await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina, ponte }) => {
        const script = adiado();
        let sondasAntesDoScript = null;
        await pagina.route(/\/main\.js$/, async (rota) => {
          await script.promessa;
          sondasAntesDoScript = hub.sondas().length;
          await rota.continue();
        });
        await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
        await sondaDoDocumento(pagina);
        await pagina.goto(`${paginas.origem}/index.html`, { waitUntil: "commit" });
        await esperarAte(() => hub.sondas().length === 1, "the document's probe");
        script.resolver();
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        await pausa(100);
        assert.equal(sondasAntesDoScript, 1);
        assert.deepEqual(ponte.nomes(), ["abrir_hub"]);
        assert.equal(hub.sondas().length, 1);
      });
    } finally {
      await hub.fechar();
    }
  });

  // The document's probe decides the first attempt: a hub that drops it is not asked again.
  const RESPOSTAS_DA_SONDA = [
    { nome: "answered 404", modo: 404, abre: true },
    { nome: "answered 500", modo: 500, abre: true },
    { nome: "dropped", modo: "derrubar", abre: false },
  ];
  for (const caso of RESPOSTAS_DA_SONDA) {
    test(`the document's probe ${caso.nome}: ${caso.abre ? "abrir_hub" : "the error card"}, one probe`, async () => {
      const hub = await criarHub({ modo: caso.modo });
      try {
        await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina, ponte }) => {
          await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
          await sondaDoDocumento(pagina);
          await pagina.goto(`${paginas.origem}/index.html`);
          const ultimo = caso.abre ? "abrir_hub" : "atualizar_contexto";
          await esperarAte(() => ponte.nomes().includes(ultimo), ultimo);
          await pausa(100);
          assert.deepEqual(ponte.nomes(), [ultimo]);
          assert.equal(hub.sondas().length, 1);
          if (!caso.abre) {
            assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
          }
        });
      } finally {
        await hub.fechar();
      }
    });
  }

  // Where the document's script sends nothing, and the page's own script does what it did.
  const SEM_SONDA_DO_DOCUMENTO = [
    { nome: "erro=1", caminho: "/index.html?erro=1", hub: true, sondasDaPagina: 0 },
    { nome: "an empty address", caminho: "/index.html", hub: false, sondasDaPagina: 1 },
    { nome: "another page of the origin", caminho: "/titlebar.html", hub: true, sondasDaPagina: 0 },
  ];
  for (const caso of SEM_SONDA_DO_DOCUMENTO) {
    test(`the document's script sends no probe for ${caso.nome}`, async () => {
      const hub = await criarHub();
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina }) => {
          await configuracaoDoDocumento(pagina, { hub_url: caso.hub ? hub.url : "", rodape: "" });
          await sondaDoDocumento(pagina);
          await pagina.route(/\/main\.js$/, (rota) => rota.abort());
          await pagina.goto(`${paginas.origem}${caso.caminho}`);
          await pausa(150);
          assert.equal(hub.sondas().length, 0);
          assert.equal(await pagina.evaluate(() => "__NORVA_SONDA__" in window), false);
        });
      } finally {
        await hub.fechar();
      }
    });
  }

  test("a hub that answers at once gets abrir_hub before the cards are laid out; a slower start lays them out after the wait", async () => {
    const hub = await criarHub();
    try {
      await comPagina({}, async ({ pagina, ponte }) => {
        // Paused, so that only runFor moves the page's timers.
        await pagina.clock.install({ time: 1_000_000 });
        await pagina.clock.pauseAt(1_001_000);
        await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
        await sondaDoDocumento(pagina);
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        await pausa(200);
        const pendente = () => pagina.evaluate(() => document.documentElement.classList.contains("fontes-pendentes"));
        const grade = () => pagina.evaluate(() => getComputedStyle(document.body).backgroundImage);
        assert.equal(await pendente(), true, "laid out before the wait was over");
        assert.equal(await pagina.isVisible("#estado-carregando h1"), false);
        // Until then the page is the window's plain paper: the grid comes with the cards.
        assert.equal(await grade(), "none");
        await pagina.clock.runFor(49);
        await pausa(100);
        assert.equal(await pendente(), true, "laid out before the wait was over");
        // The fake bridge navigates nowhere: the page is still there when the wait ends.
        await pagina.clock.runFor(1);
        await pagina.waitForSelector("#estado-carregando h1", { state: "visible", timeout: 5000 });
        assert.equal(await pagina.evaluate(() => document.fonts.check('1em "Archivo"')), true);
        assert.match(await grade(), /linear-gradient/);
      });
    } finally {
      await hub.fechar();
    }
  });

  test("a first attempt that fails lays the error card out without the wait", async () => {
    const hub = await criarHub({ modo: "derrubar" });
    try {
      await comPagina({}, async ({ pagina }) => {
        await pagina.clock.install({ time: 1_000_000 });
        await pagina.clock.pauseAt(1_001_000);
        await configuracaoDoDocumento(pagina, { hub_url: hub.url, rodape: "DESKTOP · LINUX" });
        await sondaDoDocumento(pagina);
        await pagina.goto(`${paginas.origem}/index.html`);
        await pagina.waitForSelector("#estado-erro h1", { state: "visible", timeout: 5000 });
        assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
      });
    } finally {
      await hub.fechar();
    }
  });

  const ruins = [
    { nome: "erro=1", consulta: "?erro=1", config: { hub_url: "", rodape: "" }, sonda: false },
    { nome: "an empty address and tag", consulta: "", config: { hub_url: "", rodape: "" }, sonda: true },
    { nome: "values that are not text", consulta: "", config: { hub_url: 7, rodape: ["x"] }, sonda: true },
  ];
  for (const caso of ruins) {
    test(`configuration with ${caso.nome}: the bridge decides, the document's tag stays`, async () => {
      const hub = await criarHub();
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
          await configuracaoDoDocumento(pagina, caso.config);
          await pagina.goto(`${paginas.origem}/index.html${caso.consulta}`);
          const ultimo = caso.sonda ? "abrir_hub" : "atualizar_contexto";
          await esperarAte(() => ponte.nomes().includes(ultimo), ultimo);
          await pausa(100);
          assert.deepEqual(ponte.nomes(), caso.sonda ? ["obter_config", "abrir_hub"] : ["atualizar_contexto"]);
          assert.equal(hub.sondas().length, caso.sonda ? 1 : 0);
          assert.equal(await pagina.textContent("footer > .mono-tag"), "DESKTOP · WINDOWS");
        });
      } finally {
        await hub.fechar();
      }
    });
  }
});

describe("bridge failures", () => {
  const casos = [
    { nome: "obter_config rejects", falha: "obter_config", sondas: 0 },
    { nome: "abrir_hub rejects", falha: "abrir_hub", sondas: 1 },
  ];
  for (const caso of casos) {
    test(`${caso.nome}: error state`, async () => {
      const hub = await criarHub();
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
          ponte.responder = (nome) => {
            if (nome === caso.falha) return { erro: "Webview principal não encontrado" };
            if (nome === "obter_config") return { valor: { hub_url: hub.url } };
            return { valor: null };
          };
          await pagina.goto(`${paginas.origem}/index.html`);
          await esperarErro(pagina);
          assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
          assert.equal(hub.sondas().length, caso.sondas);
        });
      } finally {
        await hub.fechar();
      }
    });
  }

  // A bridge whose calls are never answered (a page back from the back/forward cache with a
  // bridge that no longer reaches the shell) must not hold the page in its spinner.
  test("calls that are never answered end in the error state, and so does every retry", async () => {
    const hub = await criarHub();
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        ponte.responder = (nome) => (nome === "atualizar_contexto" ? { valor: null } : new Promise(() => {}));
        await pagina.goto(`${paginas.origem}/index.html`);
        await pagina.waitForSelector("#estado-erro:not([hidden])", { timeout: 9000 });
        assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
        for (const vez of [1, 2]) {
          await pagina.click("#b-tentar");
          await depoisDaPintura(pagina);
          assert.deepEqual(await lerTela(pagina), TELA_TENTANDO, `retry ${vez}`);
          await pagina.waitForSelector("#b-tentar:not([disabled])", { timeout: 9000 });
          assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO, `retry ${vez}`);
        }
        assert.deepEqual(ponte.nomes().filter((nome) => nome === "obter_config").length, 3);
        assert.equal(hub.sondas().length, 0);
      });
    } finally {
      await hub.fechar();
    }
  });

  test("a failing atualizar_contexto is ignored", async () => {
    await comPagina({}, async ({ pagina, ponte }) => {
      ponte.responder = () => ({ erro: "argumento inválido" });
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      await esperarAte(() => ponte.chamadas.length === 1, "atualizar_contexto");
      await pausa(100);
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
    });
  });
});

describe("retry", () => {
  test("shows Retrying, takes one attempt for many clicks, and returns to Error", async () => {
    const endereco = await enderecoSemServidor();
    await comPagina({ hubUrl: endereco }, async ({ pagina, ponte }) => {
      const config = adiado();
      ponte.responder = (nome) => (nome === "obter_config" ? config.promessa : { valor: null });
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      await esperarAte(() => ponte.chamadas.length === 1, "atualizar_contexto");

      await pagina.evaluate(() => {
        const botao = document.getElementById("b-tentar");
        botao.click();
        botao.click();
        botao.click();
      });
      await pagina.keyboard.press("Enter");
      await pagina.click("#b-tentar", { force: true });
      assert.deepEqual(await lerTela(pagina), TELA_TENTANDO);

      config.resolver({ valor: { hub_url: endereco } });
      await pagina.waitForSelector("#b-tentar:not([disabled])");
      await esperarAte(() => ponte.chamadas.length === 3, "the second atualizar_contexto");
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
      assert.deepEqual(ponte.nomes(), ["atualizar_contexto", "obter_config", "atualizar_contexto"]);
    });
  });

  test("a retry after a failure can open the hub, and the card never goes back to loading", async () => {
    const hub = await criarHub({ modo: "derrubar" });
    try {
      await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarErro(pagina);
        hub.modo = 204;
        await pagina.click("#b-tentar");
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        await pausa(100);
        const tela = await lerTela(pagina);
        assert.equal(tela.carregando, false);
        assert.equal(tela.erro, true);
        assert.equal(hub.sondas().length, 2);
      });
    } finally {
      await hub.fechar();
    }
  });

  // The address that a config without a usable hub_url leaves in place is the one already
  // used, here the fake hub's from the first attempt.
  const configs = [
    { nome: "empty hub_url", config: { hub_url: "" } },
    { nome: "no hub_url", config: { tem_codigo_pendente: false } },
    { nome: "hub_url not a string", config: { hub_url: 8796 } },
    { nome: "null result", config: null },
  ];
  for (const caso of configs) {
    test(`${caso.nome}: the previous hub address stays`, async () => {
      const hub = await criarHub({ modo: "derrubar" });
      try {
        await comPagina({ hubUrl: hub.url }, async ({ pagina, ponte }) => {
          await pagina.goto(`${paginas.origem}/index.html`);
          await esperarErro(pagina);
          ponte.responder = (nome) =>
            nome === "obter_config" ? { valor: caso.config } : { valor: null };
          hub.modo = 204;
          await pagina.click("#b-tentar");
          await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
          assert.equal(hub.sondas().length, 2);
        });
      } finally {
        await hub.fechar();
      }
    });
  }
});

// The built-in address is http://127.0.0.1:8796; these tests need that port to themselves.
describe("built-in hub address", () => {
  let livre = true;
  before(async () => {
    const servidor = http.createServer();
    livre = await new Promise((resolver) => {
      servidor.once("error", () => resolver(false));
      servidor.listen(8796, "127.0.0.1", () => servidor.close(() => resolver(true)));
    });
  });
  const pular = (t) => {
    if (!livre) t.skip("127.0.0.1:8796 is in use by something else");
    return !livre;
  };

  test("without a bridge and with a hub on 8796 the page replaces itself with the hub", async (t) => {
    if (pular(t)) return;
    const hub = await criarHub({ porta: 8796, modo: 200 });
    try {
      await comPagina({ ponte: false }, async ({ pagina }) => {
        await pagina.goto(`${paginas.origem}/index.html`, { waitUntil: "commit" });
        await pagina.waitForURL("http://127.0.0.1:8796/", { timeout: 8000 });
        // Replaced, not pushed: one step back leaves the start page out.
        await pagina.goBack();
        assert.equal(pagina.url(), "about:blank");
        assert.equal(hub.sondas().length, 1);
      });
    } finally {
      await hub.fechar();
    }
  });

  test("without a bridge and nothing on 8796 the error state shows", async (t) => {
    if (pular(t)) return;
    await comPagina({ ponte: false }, async ({ pagina }) => {
      await pagina.goto(`${paginas.origem}/index.html`);
      await esperarErro(pagina);
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
      await pagina.click("#b-tentar");
      await esperarErro(pagina);
      await pagina.waitForSelector("#b-tentar:not([disabled])");
      assert.deepEqual(await lerTela(pagina), TELA_DE_ERRO);
    });
  });

  test("an empty hub_url on the first attempt probes the built-in address", async (t) => {
    if (pular(t)) return;
    const hub = await criarHub({ porta: 8796 });
    try {
      await comPagina({ hubUrl: "" }, async ({ pagina, ponte }) => {
        await pagina.goto(`${paginas.origem}/index.html`);
        await esperarAte(() => ponte.nomes().includes("abrir_hub"), "abrir_hub");
        assert.equal(hub.sondas().length, 1);
      });
    } finally {
      await hub.fechar();
    }
  });
});

// Every text of the page as it stands, and the design values as the browser computes them: a
// typo in a heading, a footer text or a token fails here, not only in a screenshot.
const TEXTOS = [
  ["title", "Norva"],
  ["html", "lang", "pt-BR"],
  ['link[rel="icon"]', "href", "assets/marca/favicon.svg"],
  ["#estado-carregando .lockup img", "alt", "Norva"],
  ["#estado-carregando .wordmark", "Norva"],
  ["#estado-carregando .eyebrow", "Aplicativo corporativo"],
  ["#estado-carregando h1", "Abrindo a Norva…"],
  ["#estado-carregando .sub", "Verificando a conexão com o seu Hub."],
  ["#estado-erro", "role", "alert"],
  ["#estado-erro .lockup img", "alt", "Norva"],
  ["#estado-erro .wordmark", "Norva"],
  ["#status-pill", "Sem conexão"],
  ["#estado-erro .eyebrow", "Conexão interrompida"],
  ["#estado-erro h1", "Não foi possível falar com a Norva. Confira sua internet."],
  [
    "#estado-erro .sub",
    "Quando a conexão voltar, clique no botão abaixo para continuar de onde parou.",
  ],
  ["#b-tentar", "Tentar de novo"],
  ["#b-tentar", "type", "button"],
  ["footer > span:first-child", "Norva · Dados e fechamento para quem usa Protheus e RM"],
  // The document's own tag; the shell's configuration names its system instead.
  ["footer > .mono-tag", "DESKTOP · WINDOWS"],
];

const TINTA_2 = "rgb(87, 83, 75)";
const VALORES = [
  [":root", "--paper", "#eff1f3"],
  [":root", "--panel", "#ffffff"],
  [":root", "--ink", "#1d1c1a"],
  [":root", "--ink-2", "#57534b"],
  [":root", "--ink-3", "#686254"],
  [":root", "--line", "#d5d9dc"],
  [":root", "--t-conecta", "#235088"],
  [":root", "--t-confere", "#1d5842"],
  [":root", "--t-bi", "#5e4a82"],
  [":root", "--t-frete", "#a64b17"],
  [":root", "--t-obras", "#86661c"],
  [":root", "--t-painel", "#36566b"],
  [":root", "--bad", "#942f26"],
  [":root", "--bad-bg", "#f7e3e6"],
  [":root", "--r-btn", "8px"],
  [":root", "--r-card", "12px"],
  [":root", "--ease", "cubic-bezier(0.16, 1, 0.3, 1)"],
  [":root", "--sans", '"Archivo", system-ui, -apple-system, "Segoe UI", sans-serif'],
  [":root", "--mono", '"IBM Plex Mono", ui-monospace, Consolas, monospace'],
  ["body", "background-color", "rgb(239, 241, 243)"],
  ["body", "background-size", "32px 32px, 32px 32px"],
  ["body", "font-family", 'Archivo, system-ui, -apple-system, "Segoe UI", sans-serif'],
  ["body", "font-size", "14.5px"],
  ["body", "font-weight", "400"],
  ["body", "line-height", "22.475px"],
  ["main.cuts", "margin", "16px"],
  ["main.cuts", "padding", "24px"],
  ["#estado-erro", "max-width", "468px"],
  ["#estado-erro", "background-color", "rgb(255, 255, 255)"],
  ["#estado-erro", "border", "1px solid rgb(205, 210, 216)"],
  ["#estado-erro", "border-radius", "12px"],
  ["#estado-erro", "padding", "32px 32px 34px"],
  ["#estado-erro", "box-shadow",
    "rgba(16, 38, 68, 0.04) 0px 2px 4px 0px, rgba(24, 22, 28, 0.18) 0px 18px 40px -22px"],
  ["#estado-erro .card-brand", "border-bottom", "1px solid rgb(213, 217, 220)"],
  ["#estado-erro .card-brand", "padding-bottom", "16px"],
  ["#estado-erro .card-brand", "margin-bottom", "22px"],
  ["#estado-erro .card-brand", "column-gap", "12px"],
  ["#estado-erro .lockup", "column-gap", "10px"],
  ["#estado-erro .lockup img", "width", "30px"],
  ["#estado-erro .lockup img", "height", "30px"],
  ["#estado-erro .wordmark", "font-size", "16px"],
  ["#estado-erro .wordmark", "font-weight", "750"],
  ["#estado-erro .wordmark", "letter-spacing", "2.88px"],
  ["#estado-erro .wordmark", "text-transform", "uppercase"],
  ["#estado-erro .wordmark", "color", "rgb(29, 28, 26)"],
  ["#estado-erro .eyebrow", "font-family", '"IBM Plex Mono", ui-monospace, Consolas, monospace'],
  ["#estado-erro .eyebrow", "font-size", "11px"],
  ["#estado-erro .eyebrow", "font-weight", "500"],
  ["#estado-erro .eyebrow", "letter-spacing", "1.21px"],
  ["#estado-erro .eyebrow", "text-transform", "uppercase"],
  ["#estado-erro .eyebrow", "color", TINTA_2],
  ["#estado-erro .eyebrow", "margin-bottom", "10px"],
  ["#estado-erro .eyebrow", "column-gap", "9px"],
  ["#estado-carregando .eyebrow::before", "background-color", "rgb(94, 74, 130)"],
  ["#estado-erro .eyebrow::before", "background-color", "rgb(148, 47, 38)"],
  ["#estado-erro .eyebrow::before", "width", "7px"],
  ["#estado-erro .eyebrow::before", "border-radius", "1.5px"],
  ["#estado-erro h1", "font-size", "22px"],
  ["#estado-erro h1", "font-weight", "700"],
  ["#estado-erro h1", "line-height", "26.84px"],
  ["#estado-erro h1", "letter-spacing", "-0.66px"],
  ["#estado-erro h1", "color", "rgb(29, 28, 26)"],
  ["#estado-erro h1", "margin-bottom", "10px"],
  ["#estado-erro .sub", "font-size", "14.5px"],
  ["#estado-erro .sub", "line-height", "22.475px"],
  ["#estado-erro .sub", "color", TINTA_2],
  ["#status-pill", "font-family", '"IBM Plex Mono", ui-monospace, Consolas, monospace'],
  ["#status-pill", "font-size", "11px"],
  ["#status-pill", "font-weight", "500"],
  ["#status-pill", "letter-spacing", "0.66px"],
  ["#status-pill", "text-transform", "uppercase"],
  ["#status-pill", "padding", "4px 9px"],
  ["#status-pill", "border-radius", "6px"],
  ["#status-pill", "color", "rgb(148, 47, 38)"],
  ["#status-pill", "background-color", "rgb(247, 227, 230)"],
  ["#status-pill", "border", "1px solid rgba(148, 47, 38, 0.24)"],
  ["#estado-erro .acoes", "margin-top", "24px"],
  ["#estado-erro .acoes", "column-gap", "10px"],
  ["#b-tentar", "background-color", "rgb(36, 33, 43)"],
  ["#b-tentar", "border", "1px solid rgb(36, 33, 43)"],
  ["#b-tentar", "color", "rgb(255, 255, 255)"],
  ["#b-tentar", "font-family", 'Archivo, system-ui, -apple-system, "Segoe UI", sans-serif'],
  ["#b-tentar", "font-size", "14.5px"],
  ["#b-tentar", "font-weight", "600"],
  ["#b-tentar", "line-height", "17.4px"],
  ["#b-tentar", "min-height", "46px"],
  ["#b-tentar", "padding", "10px 18px"],
  ["#b-tentar", "border-radius", "8px"],
  ["#b-tentar", "column-gap", "12px"],
  ["footer", "font-size", "12.5px"],
  ["footer", "color", TINTA_2],
  ["footer", "background-color", "rgba(255, 255, 255, 0.65)"],
  ["footer", "border-top", "1px solid rgb(213, 217, 220)"],
  ["footer", "padding", "14px 28px"],
  ["footer", "column-gap", "12px"],
  ["footer > .mono-tag", "font-family", '"IBM Plex Mono", ui-monospace, Consolas, monospace'],
  ["footer > .mono-tag", "font-size", "11px"],
  ["footer > .mono-tag", "letter-spacing", "1.1px"],
  ["footer > .mono-tag", "color", "rgb(104, 98, 84)"],
];

const SOB_O_PONTEIRO = [
  ["#b-tentar", "background-color", "rgb(94, 74, 130)"],
  ["#b-tentar", "border-color", "rgb(94, 74, 130)"],
];

describe("look", () => {
  test("every text and design value as the start page's description gives it", async () => {
    await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina }) => {
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      await esperarErro(pagina);
      const lidos = {
        textos: await lerTextos(pagina, TEXTOS),
        valores: await lerValores(pagina, VALORES),
        sobOPonteiro: await lerValoresSobOPonteiro(pagina, SOB_O_PONTEIRO),
      };
      assert.deepEqual(lidos, { textos: TEXTOS, valores: VALORES, sobOPonteiro: SOB_O_PONTEIRO });
    });
  });

  test("fonts and images load, the module grid has its nine cells", async () => {
    await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina }) => {
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      const dados = await pagina.evaluate(async () => {
        await document.fonts.ready;
        const carregadas = [...document.fonts]
          .filter((f) => f.status === "loaded")
          .map((f) => `${f.family} ${f.weight}`);
        const imagens = [...document.images].map((i) => i.complete && i.naturalWidth > 0);
        const celulas = [...document.querySelectorAll(".suite span")].map((c) =>
          getComputedStyle(c).backgroundColor,
        );
        return { carregadas, imagens, celulas };
      });
      for (const fonte of ['"IBM Plex Mono" 400', '"IBM Plex Mono" 500']) {
        assert.ok(
          dados.carregadas.some((f) => f.replaceAll('"', "") === fonte.replaceAll('"', "")),
          `${fonte} in ${dados.carregadas}`,
        );
      }
      assert.ok(dados.carregadas.some((f) => f.replaceAll('"', "").startsWith("Archivo")));
      assert.deepEqual(dados.imagens, [true, true]);
      assert.deepEqual(dados.celulas, [
        "rgb(35, 80, 136)",
        "rgb(29, 88, 66)",
        "rgb(94, 74, 130)",
        "rgb(54, 86, 107)",
        "rgb(29, 28, 26)",
        "rgb(54, 86, 107)",
        "rgb(166, 75, 23)",
        "rgb(134, 102, 28)",
        "rgb(35, 80, 136)",
      ]);
    });
  });

  test("with the style sheet in after the script, the cards still wait for the faces it declares", async () => {
    await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina }) => {
      await pagina.route(/\/styles\.css$/, async (rota) => {
        await pausa(300);
        await rota.continue();
      });
      // What the fonts were when the cards were shown.
      await pagina.addInitScript(() => {
        new MutationObserver((mudancas, observador) => {
          if (document.documentElement && !document.documentElement.classList.contains("fontes-pendentes")) {
            observador.disconnect();
            window.__facesAoMostrar = [...document.fonts]
              .filter((f) => f.status === "loaded")
              .map((f) => f.family.replaceAll('"', ""));
          }
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ["class"] });
      });
      await pagina.goto(`${paginas.origem}/index.html?erro=1`, { waitUntil: "commit" });
      await esperarAte(() => pagina.evaluate(() => Array.isArray(window.__facesAoMostrar)), "the cards");
      const faces = await pagina.evaluate(() => window.__facesAoMostrar);
      assert.ok(faces.some((f) => f.startsWith("Archivo")), `faces loaded when shown: ${faces}`);
    });
  });

  // A face that never comes holds the cards back only for the page's short wait.
  const CASOS_DAS_FONTES = [
    { nome: "served", bloqueadas: false },
    { nome: "never answered", bloqueadas: true },
  ];
  for (const caso of CASOS_DAS_FONTES) {
    test(`fonts ${caso.nome}: the cards show, ${caso.bloqueadas ? "in the fallback" : "in Archivo"}`, async () => {
      await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina }) => {
        if (caso.bloqueadas) {
          await pagina.route("**/*.woff2", () => {});
          // Paused, so that only runFor moves the page's timers: the wait is measured on the
          // page's own clock, whatever the machine's load.
          await pagina.clock.install({ time: 1_000_000 });
          await pagina.clock.pauseAt(1_001_000);
        }
        // The page's async script may run after DOMContentLoaded, and shows the error card
        // when it does.
        await pagina.goto(`${paginas.origem}/index.html?erro=1`, { waitUntil: "domcontentloaded" });
        await pagina.waitForSelector("#estado-erro:not([hidden])", { state: "attached" });
        if (caso.bloqueadas) {
          await pagina.clock.runFor(399);
          assert.equal(await pagina.isVisible("#estado-erro h1"), false, "shown before the wait was over");
          await pagina.clock.runFor(1);
        }
        await pagina.waitForSelector("#estado-erro h1", { state: "visible", timeout: 5000 });
        assert.equal(await pagina.evaluate(() => document.fonts.check('1em "Archivo"')), !caso.bloqueadas);
      });
    });
  }

  test("with reduced motion neither the grid nor the spinner animates", async () => {
    await comPagina({ hubUrl: await enderecoSemServidor() }, async ({ pagina, ponte }) => {
      await pagina.emulateMedia({ reducedMotion: "reduce" });
      const config = adiado();
      ponte.responder = (nome) => (nome === "obter_config" ? config.promessa : { valor: null });
      await pagina.goto(`${paginas.origem}/index.html?erro=1`);
      await pagina.click("#b-tentar");
      const animacoes = await pagina.evaluate(() =>
        [...document.querySelectorAll(".suite span, .spin")].map(
          (e) => getComputedStyle(e).animationName,
        ),
      );
      assert.equal(animacoes.length, 10);
      assert.ok(animacoes.every((nome) => nome === "none"), String(animacoes));
      config.resolver({ valor: null });
    });
  });
});
