// Title bar page in Chromium: its texts and design values, buttons, events, shortcuts, double
// clicks and drag areas.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  abrirNavegador,
  abrirPagina,
  esperarAte,
  instalarPonteFalsa,
  lerTextos,
  lerValores,
  lerValoresSobOPonteiro,
  pausa,
  servirPaginas,
} from "./apoio.mjs";

const ALTERNAR = "janela_alternar_maximizar";
const ARRASTAR = "(arrastarJanela)";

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

// Opens the bar 1280px wide; `maximizada` is the answer to the start-up query.
async function comBarra(opcoes, corpo) {
  const aberta = await abrirPagina(navegador, { largura: 1280, altura: 40 });
  try {
    let ponte = null;
    if (opcoes.ponte !== false) {
      ponte = await instalarPonteFalsa(aberta.pagina, (nome) =>
        nome === "(janelaMaximizada)" ? opcoes.maximizada ?? { valor: false } : { valor: null },
      );
    }
    await aberta.pagina.goto(`${paginas.origem}/titlebar.html`);
    if (ponte) {
      await esperarAte(() => ponte.nomes().includes("(janelaMaximizada)"), "the maximised query");
      ponte.chamadas.length = 0;
    }
    // The bar is laid out once its faces are in (or after the short wait); a press at a fixed
    // point before then lands on the empty page behind it.
    await aberta.pagina.waitForSelector(".tb", { state: "visible", timeout: 5000 });
    await corpo({ ...aberta, ponte });
    assert.deepEqual(aberta.problemas, []);
  } finally {
    await aberta.fechar();
  }
}

function lerBotaoMax(pagina) {
  return pagina.evaluate(() => {
    const botao = document.getElementById("b-max");
    return {
      max: !document.getElementById("ico-max").hasAttribute("hidden"),
      restaurar: !document.getElementById("ico-rest").hasAttribute("hidden"),
      titulo: botao.title,
      nome: botao.getAttribute("aria-label"),
    };
  });
}

const MAXIMIZADA = { max: false, restaurar: true, titulo: "Restaurar", nome: "Restaurar" };
const RESTAURADA = { max: true, restaurar: false, titulo: "Maximizar", nome: "Maximizar" };

// Waits for `quantas` calls, then a little longer so that an extra one would show too.
async function esperarChamadas(ponte, quantas, filtro = () => true) {
  const contar = () => ponte.nomes().filter(filtro).length;
  await esperarAte(() => contar() >= quantas, `${quantas} calls`);
  await pausa(60);
}

async function centro(pagina, seletor) {
  const caixa = await pagina.locator(seletor).boundingBox();
  return { x: caixa.x + caixa.width / 2, y: caixa.y + caixa.height / 2, caixa };
}

// Every text of the bar as it stands, and the design values as the browser computes them: a
// typo or a changed colour fails here, not only in a screenshot.
const TEXTOS = [
  ["html", "lang", "pt-BR"],
  [".tb-brand img", "alt", "Norva"],
  [".tb-brand img", "src", "assets/marca/marca-simbolo-claro.svg"],
  [".tb-brand span", "Norva"],
  [".tb-sep", "aria-hidden", "true"],
  [".tb-nav", "role", "toolbar"],
  [".tb-nav", "aria-label", "Navegação"],
  ["#tb-contexto", "Norva Hub"],
  ["#b-max", "title", "Maximizar"],
  ["#ico-rest", "hidden", ""],
];

const BRANCO = "rgb(255, 255, 255)";
const VALORES = [
  ["body", "background-color", "rgb(36, 33, 43)"],
  ["body", "color", "rgb(241, 237, 247)"],
  ["body", "font-family", 'Archivo, system-ui, -apple-system, "Segoe UI", sans-serif'],
  ["body", "font-size", "12.5px"],
  ["body", "font-weight", "500"],
  ["body", "line-height", "12.5px"],
  ["body", "height", "40px"],
  ["body", "overflow", "hidden"],
  ["body", "user-select", "none"],
  [".tb", "height", "40px"],
  [".tb", "padding", "0px 0px 0px 14px"],
  [".tb", "box-shadow", "rgba(255, 255, 255, 0.1) 0px -1px 0px 0px inset"],
  [".tb", "align-items", "center"],
  [".tb-left", "column-gap", "9px"],
  [".tb-brand", "column-gap", "8px"],
  [".tb-brand", "padding", "4px 4px 4px 2px"],
  [".tb-brand", "font-weight", "750"],
  [".tb-brand", "font-size", "12.5px"],
  [".tb-brand", "letter-spacing", "2.125px"],
  [".tb-brand", "text-transform", "uppercase"],
  [".tb-brand", "color", BRANCO],
  [".tb-brand img", "width", "17px"],
  [".tb-brand img", "height", "17px"],
  [".tb-sep", "width", "1px"],
  [".tb-sep", "height", "16px"],
  [".tb-sep", "background-color", "rgba(255, 255, 255, 0.12)"],
  [".tb-nav", "column-gap", "2px"],
  ["#b-voltar", "width", "28px"],
  ["#b-voltar", "height", "28px"],
  ["#b-voltar", "border-radius", "7px"],
  ["#b-voltar", "color", "rgb(202, 195, 210)"],
  ["#b-voltar", "background-color", "rgba(0, 0, 0, 0)"],
  ["#b-voltar", "border-style", "none"],
  [".tb-center", "height", "40px"],
  [".tb-center", "padding", "0px 12px"],
  ["#tb-contexto", "font-family", '"IBM Plex Mono", ui-monospace, Consolas, monospace'],
  ["#tb-contexto", "font-size", "11.5px"],
  ["#tb-contexto", "font-weight", "500"],
  ["#tb-contexto", "line-height", "11.5px"],
  ["#tb-contexto", "letter-spacing", "0.46px"],
  ["#tb-contexto", "color", "rgb(215, 208, 226)"],
  ["#tb-contexto", "background-color", "rgba(255, 255, 255, 0.06)"],
  ["#tb-contexto", "border", "1px solid rgba(255, 255, 255, 0.1)"],
  ["#tb-contexto", "border-radius", "7px"],
  ["#tb-contexto", "padding", "6px 12px"],
  ["#tb-contexto", "max-width", "320px"],
  ["#tb-contexto", "white-space", "nowrap"],
  ["#tb-contexto", "text-overflow", "ellipsis"],
  [".tb-right", "column-gap", "6px"],
  [".tb-right", "height", "40px"],
  [".tb-right", "justify-content", "flex-end"],
  ["#b-nav-ext", "margin-right", "4px"],
  ["#b-nav-ext", "width", "28px"],
  ["#b-min", "width", "46px"],
  ["#b-min", "height", "40px"],
  ["#b-min", "color", "rgb(220, 214, 229)"],
  ["#b-min", "background-color", "rgba(0, 0, 0, 0)"],
  ["#b-fechar", "width", "46px"],
  ["#b-voltar svg", "width", "14px"],
  ["#b-recarregar svg", "width", "13.5px"],
  ["#b-inicio svg", "width", "14px"],
  ["#b-nav-ext svg", "width", "13.5px"],
  ["#b-min svg", "width", "11px"],
  ["#ico-max", "width", "10.5px"],
  ["#b-fechar svg", "width", "10.5px"],
];

const SOB_O_PONTEIRO = [
  ["#b-voltar", "background-color", "rgb(55, 51, 63)"],
  ["#b-voltar", "color", BRANCO],
  ["#b-nav-ext", "background-color", "rgb(55, 51, 63)"],
  ["#b-min", "background-color", "rgb(55, 51, 63)"],
  ["#b-min", "color", BRANCO],
  ["#b-fechar", "background-color", "rgb(196, 43, 28)"],
  ["#b-fechar", "color", BRANCO],
];

describe("look", () => {
  test("every text and design value as the title bar's description gives it", async () => {
    await comBarra({}, async ({ pagina }) => {
      await pagina.waitForSelector(".tb", { state: "visible" });
      const lidos = {
        textos: await lerTextos(pagina, TEXTOS),
        valores: await lerValores(pagina, VALORES),
        sobOPonteiro: await lerValoresSobOPonteiro(pagina, SOB_O_PONTEIRO),
      };
      assert.deepEqual(lidos, { textos: TEXTOS, valores: VALORES, sobOPonteiro: SOB_O_PONTEIRO });
    });
  });
});

describe("buttons", () => {
  const botoes = [
    ["b-voltar", "Voltar (Alt+←)", "Voltar", "navegar_voltar"],
    ["b-avancar", "Avançar (Alt+→)", "Avançar", "navegar_avancar"],
    ["b-recarregar", "Atualizar (F5)", "Atualizar", "navegar_recarregar"],
    ["b-inicio", "Início do Hub (Alt+Home)", "Início do Hub", "navegar_inicio"],
    ["b-nav-ext", "Abrir página atual no navegador", "Abrir página atual no navegador", "abrir_no_navegador"],
    ["b-min", "Minimizar", "Minimizar", "janela_minimizar"],
    ["b-max", "Maximizar", "Maximizar", ALTERNAR],
    ["b-fechar", "Fechar para a bandeja", "Fechar para a bandeja", "janela_esconder"],
  ];

  test("each button has its title and accessible name and calls its command once", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      for (const [id, titulo, nome, comando] of botoes) {
        const botao = pagina.getByRole("button", { name: nome, exact: true });
        assert.equal(await botao.count(), 1, `${id}: accessible name ${nome}`);
        assert.equal(await botao.getAttribute("id"), id);
        assert.equal(await botao.getAttribute("title"), titulo, id);
        assert.equal(await botao.getAttribute("type"), "button", id);
        ponte.chamadas.length = 0;
        await botao.click();
        await esperarChamadas(ponte, 1);
        assert.deepEqual(ponte.chamadas, [{ nome: comando, argumentos: null }], id);
      }
      assert.equal(await pagina.getByRole("toolbar", { name: "Navegação" }).count(), 1);
    });
  });

  test("a failing command changes nothing on the bar", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      ponte.responder = () => ({ erro: "falhou" });
      await pagina.click("#b-voltar");
      await pagina.click("#b-max");
      await esperarAte(() => ponte.chamadas.length === 2, "two calls");
      assert.deepEqual(await lerBotaoMax(pagina), RESTAURADA);
    });
  });
});

describe("events", () => {
  const contextos = [
    { nome: "a label", carga: ["Norva · BI"], pill: "Norva · BI" },
    { nome: "padded", carga: ["   Norva · Frete  "], pill: "Norva · Frete" },
    { nome: "Unicode white space around", carga: ["\u00a0Norva · Obras\n"], pill: "Norva · Obras" },
    { nome: "spaces only", carga: ["    "], pill: "Norva Hub" },
    { nome: "empty", carga: [""], pill: "Norva Hub" },
    { nome: "a number", carga: [42], pill: "Norva Hub" },
    { nome: "null", carga: [null], pill: "Norva Hub" },
    { nome: "no payload", carga: [], pill: "Norva Hub" },
    { nome: "an object", carga: [{ texto: "x" }], pill: "Norva Hub" },
  ];
  for (const caso of contextos) {
    test(`norva-contexto with ${caso.nome}`, async () => {
      await comBarra({}, async ({ pagina, ponte }) => {
        await ponte.emitir("norva-contexto", ...caso.carga);
        assert.equal(await pagina.textContent("#tb-contexto"), caso.pill);
      });
    });
  }

  test("a label wider than 320px is cut with an ellipsis and moves nothing", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      const caixas = () =>
        pagina.evaluate(() =>
          ["b-voltar", "b-inicio", "b-nav-ext", "b-fechar", "tb-contexto"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [id, Math.round(r.left), Math.round(r.top), Math.round(r.height)];
          }),
        );
      const antes = await caixas();
      await ponte.emitir("norva-contexto", "Norva · " + "Fechamento contábil consolidado ".repeat(6));
      const depois = await caixas();
      const pill = await pagina.evaluate(() => {
        const e = document.getElementById("tb-contexto");
        const r = e.getBoundingClientRect();
        return {
          largura: r.width,
          cortada: e.scrollWidth > e.clientWidth,
          reticencias: getComputedStyle(e).textOverflow,
          altura: r.height,
          barra: document.querySelector(".tb").getBoundingClientRect().height,
        };
      });
      assert.ok(pill.largura <= 320, `width ${pill.largura}`);
      assert.equal(pill.cortada, true);
      assert.equal(pill.reticencias, "ellipsis");
      assert.equal(pill.barra, 40);
      const semPill = (lista) => lista.filter(([id]) => id !== "tb-contexto");
      assert.deepEqual(semPill(depois), semPill(antes));
      assert.equal(depois.at(-1)[2], antes.at(-1)[2], "pill stays on its line");
    });
  });

  const estados = [
    { nome: "true", cargas: [[true]], esperado: MAXIMIZADA },
    { nome: "false", cargas: [[false]], esperado: RESTAURADA },
    { nome: "absent", cargas: [[]], esperado: RESTAURADA },
    { nome: "true then absent", cargas: [[true], []], esperado: RESTAURADA },
    { nome: "true then false", cargas: [[true], [false]], esperado: RESTAURADA },
    { nome: "a truthy number", cargas: [[1]], esperado: MAXIMIZADA },
  ];
  for (const caso of estados) {
    test(`norva-max ${caso.nome}`, async () => {
      await comBarra({}, async ({ pagina, ponte }) => {
        for (const carga of caso.cargas) await ponte.emitir("norva-max", ...carga);
        assert.deepEqual(await lerBotaoMax(pagina), caso.esperado);
        const nome = caso.esperado.nome;
        assert.equal(await pagina.getByRole("button", { name: nome, exact: true }).count(), 1);
      });
    });
  }

  // Where a native region over the button takes the pointer (Windows' snap layouts), the shell
  // reports hover and press; the button looks as under the pointer, and as before once it ends.
  test("norva-botao-maximizar gives the maximise button its hover look and takes it back", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      const aparencia = () =>
        pagina.evaluate(() => {
          const estilo = getComputedStyle(document.getElementById("b-max"));
          return [estilo.backgroundColor, estilo.color];
        });
      const normal = await aparencia();
      for (const [estado, esperado] of [
        ["sobre", ["rgb(55, 51, 63)", "rgb(255, 255, 255)"]],
        ["pressionado", ["rgb(55, 51, 63)", "rgb(255, 255, 255)"]],
        ["normal", normal],
        [42, normal],
      ]) {
        await ponte.emitir("norva-botao-maximizar", estado);
        await pausa(200);
        assert.deepEqual(await aparencia(), esperado, String(estado));
      }
      // Still a button of the page, in reach of the keyboard and of screen readers.
      assert.equal(await pagina.getByRole("button", { name: "Maximizar", exact: true }).count(), 1);
    });
  });

  const consultas = [
    { nome: "maximised", resposta: { valor: true }, esperado: MAXIMIZADA },
    { nome: "restored", resposta: { valor: false }, esperado: RESTAURADA },
    { nome: "failing", resposta: { erro: "sem janela" }, esperado: RESTAURADA },
  ];
  for (const caso of consultas) {
    test(`the start-up maximised query answering ${caso.nome}`, async () => {
      await comBarra({ maximizada: caso.resposta }, async ({ pagina }) => {
        if (caso.esperado === MAXIMIZADA) {
          await pagina.waitForSelector("#b-max[title='Restaurar']");
        } else {
          await pausa(150);
        }
        assert.deepEqual(await lerBotaoMax(pagina), caso.esperado);
      });
    });
  }
});

describe("keyboard", () => {
  const teclas = [
    { tecla: "Alt+ArrowLeft", comando: "navegar_voltar" },
    { tecla: "Alt+ArrowRight", comando: "navegar_avancar" },
    { tecla: "Alt+Home", comando: "navegar_inicio" },
    { tecla: "F5", comando: "navegar_recarregar" },
    { tecla: "Shift+F5", comando: "navegar_recarregar" },
    { tecla: "Control+r", comando: "navegar_recarregar" },
    { tecla: "Control+Shift+R", comando: "navegar_recarregar" },
    { tecla: "Meta+r", comando: "navegar_recarregar" },
    { tecla: "Control+Alt+r", comando: null },
    { tecla: "Alt+Shift+ArrowLeft", comando: null },
    { tecla: "Control+ArrowLeft", comando: null },
    { tecla: "Alt+F5", comando: null },
    { tecla: "Control+F5", comando: null },
    { tecla: "Alt+r", comando: null },
    { tecla: "Home", comando: null },
    { tecla: "r", comando: null },
  ];

  test("shortcuts call their command and suppress the key; other keys pass", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      // Registered after the page's own handler, so it sees what that handler did.
      await pagina.evaluate(() => {
        window.addEventListener("keydown", (e) => {
          window.__impedida = e.defaultPrevented;
        });
      });
      for (const caso of teclas) {
        ponte.chamadas.length = 0;
        await pagina.keyboard.press(caso.tecla);
        await esperarChamadas(ponte, caso.comando ? 1 : 0);
        const esperado = caso.comando ? [{ nome: caso.comando, argumentos: null }] : [];
        assert.deepEqual(ponte.chamadas, esperado, caso.tecla);
        assert.equal(await pagina.evaluate(() => window.__impedida), !!caso.comando, caso.tecla);
      }
    });
  });

  test("a key already prevented on its way is left alone", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      await pagina.evaluate(() => {
        document.addEventListener("keydown", (e) => e.preventDefault());
      });
      for (const tecla of ["F5", "Alt+ArrowLeft", "Control+r"]) {
        await pagina.keyboard.press(tecla);
      }
      await pausa(60);
      assert.deepEqual(ponte.chamadas, []);
    });
  });
});

describe("double clicks", () => {
  const casos = [
    { nome: "the pill", ponto: (p) => centro(p, "#tb-contexto"), esperado: [ALTERNAR] },
    { nome: "the bar's left inset", ponto: async () => ({ x: 6, y: 20 }), esperado: [ALTERNAR] },
    {
      nome: "the left group's free area",
      ponto: async (p) => {
        const nav = (await centro(p, ".tb-nav")).caixa;
        return { x: nav.x + nav.width + 30, y: nav.y + nav.height / 2 };
      },
      esperado: [ALTERNAR],
    },
    { nome: "the maximise button", ponto: (p) => centro(p, "#b-max"), esperado: [ALTERNAR, ALTERNAR] },
    {
      nome: "the back button",
      ponto: (p) => centro(p, "#b-voltar"),
      esperado: ["navegar_voltar", "navegar_voltar"],
    },
  ];
  for (const caso of casos) {
    test(`a double click on ${caso.nome}`, async () => {
      await comBarra({}, async ({ pagina, ponte }) => {
        const { x, y } = await caso.ponto(pagina);
        await pagina.mouse.dblclick(x, y);
        await esperarChamadas(ponte, caso.esperado.length);
        assert.deepEqual(ponte.nomes(), caso.esperado);
      });
    });
  }
});

describe("drag areas", () => {
  const areas = [
    { nome: "the pill", ponto: (p) => centro(p, "#tb-contexto"), arrasta: true },
    {
      nome: "the centre block beside the pill",
      ponto: async (p) => {
        const bloco = (await centro(p, ".tb-center")).caixa;
        return { x: bloco.x + 4, y: bloco.y + bloco.height / 2 };
      },
      arrasta: true,
    },
    { nome: "the bar's left inset", ponto: async () => ({ x: 6, y: 20 }), arrasta: true },
    { nome: "the strip above the left group", ponto: async () => ({ x: 200, y: 2 }), arrasta: true },
    {
      nome: "the brand block's inner margin",
      ponto: async (p) => {
        const marca = (await centro(p, ".tb-brand")).caixa;
        return { x: marca.x + 1, y: marca.y + marca.height / 2 };
      },
      arrasta: true,
    },
    { nome: "the brand image", ponto: (p) => centro(p, ".tb-brand img"), arrasta: false },
    { nome: "the brand word", ponto: (p) => centro(p, ".tb-brand span"), arrasta: false },
    {
      nome: "the left group's free area",
      ponto: async (p) => {
        const nav = (await centro(p, ".tb-nav")).caixa;
        return { x: nav.x + nav.width + 30, y: nav.y + nav.height / 2 };
      },
      arrasta: false,
    },
    {
      nome: "the right group's free area",
      ponto: async (p) => {
        const direita = (await centro(p, ".tb-right")).caixa;
        return { x: direita.x + 10, y: direita.y + direita.height / 2 };
      },
      arrasta: false,
    },
    { nome: "a navigation button's icon", ponto: (p) => centro(p, "#b-voltar svg"), arrasta: false },
    { nome: "the close button", ponto: (p) => centro(p, "#b-fechar"), arrasta: false },
  ];
  for (const caso of areas) {
    test(`press and move on ${caso.nome} ${caso.arrasta ? "drags once" : "does not drag"}`, async () => {
      await comBarra({}, async ({ pagina, ponte }) => {
        const { x, y } = await caso.ponto(pagina);
        await pagina.mouse.move(x, y);
        await pagina.mouse.down();
        await pagina.mouse.move(x + 12, y + 3, { steps: 4 });
        await pagina.mouse.move(x + 40, y + 3, { steps: 4 });
        await pagina.mouse.up();
        await esperarChamadas(ponte, caso.arrasta ? 1 : 0, (n) => n === ARRASTAR);
        const arrastes = ponte.nomes().filter((n) => n === ARRASTAR);
        assert.equal(arrastes.length, caso.arrasta ? 1 : 0);
      });
    });
  }

  const gestos = [
    { nome: "press and release without moving", passos: [[0, 0]], botao: "left" },
    { nome: "a move within the threshold", passos: [[3, 0], [0, 2]], botao: "left" },
    { nome: "the secondary button", passos: [[30, 0]], botao: "right" },
  ];
  for (const caso of gestos) {
    test(`${caso.nome} on the pill does not drag`, async () => {
      await comBarra({}, async ({ pagina, ponte }) => {
        const { x, y } = await centro(pagina, "#tb-contexto");
        await pagina.mouse.move(x, y);
        await pagina.mouse.down({ button: caso.botao });
        for (const [dx, dy] of caso.passos) await pagina.mouse.move(x + dx, y + dy);
        await pagina.mouse.up({ button: caso.botao });
        await pausa(60);
        assert.deepEqual(ponte.nomes().filter((n) => n === ARRASTAR), []);
      });
    });
  }

  test("moving after the button was released does not drag", async () => {
    await comBarra({}, async ({ pagina, ponte }) => {
      const { x, y } = await centro(pagina, "#tb-contexto");
      await pagina.mouse.move(x, y);
      await pagina.mouse.down();
      await pagina.mouse.up();
      await pagina.mouse.move(x + 40, y, { steps: 4 });
      await pausa(60);
      assert.deepEqual(ponte.nomes(), []);
    });
  });
});

describe("without a bridge", () => {
  test("nothing is bound and the pill keeps its text", async () => {
    await comBarra({ ponte: false }, async ({ pagina }) => {
      await pagina.evaluate(() => {
        window.addEventListener("keydown", (e) => {
          window.__impedida = e.defaultPrevented;
        });
      });
      for (const id of ["b-voltar", "b-max", "b-fechar"]) await pagina.click(`#${id}`);
      await pagina.dblclick("#tb-contexto");
      await pagina.keyboard.press("Alt+Home");
      assert.equal(await pagina.evaluate(() => window.__impedida), false);
      assert.equal(await pagina.textContent("#tb-contexto"), "Norva Hub");
      assert.deepEqual(await lerBotaoMax(pagina), RESTAURADA);
    });
  });
});

describe("fonts", () => {
  test("a face that never comes holds the bar's text back only for the short wait", async () => {
    const aberta = await abrirPagina(navegador, { largura: 1280, altura: 40 });
    try {
      await aberta.pagina.route("**/*.woff2", () => {});
      // Paused, so that only runFor moves the page's timers: the wait is measured on the
      // page's own clock, whatever the machine's load.
      await aberta.pagina.clock.install({ time: 1_000_000 });
      await aberta.pagina.clock.pauseAt(1_001_000);
      // The fonts are preloaded, so a bar whose fonts never come never fires load; its script
      // has run, after its stylesheet, by DOMContentLoaded.
      await aberta.pagina.goto(`${paginas.origem}/titlebar.html`, { waitUntil: "domcontentloaded" });
      await aberta.pagina.clock.runFor(399);
      assert.equal(await aberta.pagina.isVisible("#tb-contexto"), false, "shown before the wait was over");
      await aberta.pagina.clock.runFor(1);
      await aberta.pagina.waitForSelector("#tb-contexto", { state: "visible", timeout: 5000 });
      assert.equal(await aberta.pagina.textContent("#tb-contexto"), "Norva Hub");
      assert.deepEqual(aberta.problemas, []);
    } finally {
      await aberta.fechar();
    }
  });
});
