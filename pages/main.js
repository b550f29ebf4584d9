// Start page: takes the hub address from the shell, checks that the hub answers and opens it,
// or shows the error card with its retry button. Loaded async from the head: the first probe
// leaves as soon as this runs (or has left already, sent by the shell as the document started),
// before the styles and fonts are in, and the rest waits for the document to be parsed. A hub
// that answers at once gets its navigation under way before the cards are laid out.
(() => {
  "use strict";

  const TEMPO_LIMITE_DA_SONDA_MS = 3200;
  const TEMPO_LIMITE_DA_PONTE_MS = 5000;
  const TEXTO_SEM_CONEXAO = "Norva · Sem conexão";
  const TEXTO_CONECTANDO = "Conectando à Norva…";
  const ESPERA_MAXIMA_DAS_FONTES_MS = 400;
  const ESPERA_PELO_HUB_MS = 50;

  // Looked up once: the shell injects the bridge before any page script runs, or not at all.
  const ponte = window.__NORVA_PONTE__;
  const temPonte = !!ponte && typeof ponte.invocar === "function";

  let hubUrl = "http://127.0.0.1:8796";
  let tentando = false;
  let semConexao = false;

  // The shell's configuration script defines this before any page script runs: the hub
  // address and the footer's tag. Without it the page asks through the bridge, as before.
  const configuracao = window.__NORVA_CONFIG__;
  const hubDaConfiguracao = configuracao && configuracao.hub_url;
  const temConfiguracao = typeof hubDaConfiguracao === "string" && hubDaConfiguracao !== "";
  if (temConfiguracao) {
    hubUrl = hubDaConfiguracao;
  }
  const abrirNoErro = new URLSearchParams(window.location.search).get("erro") === "1";

  let cartaoCarregando;
  let cartaoErro;
  let pill;
  let botao;

  // Text laid out while a web font is still loading goes through the fallback stack, and
  // each family there that the system lacks costs a system font search per style: the cards
  // are laid out once the faces are in, or after a short wait if one never comes.
  function mostrarQuandoAsFontesChegarem(faces) {
    const mostrar = () => {
      document.documentElement.classList.remove("fontes-pendentes");
      // A hidden button cannot take the focus that the error state gives it.
      if (!cartaoErro.hidden && !botao.disabled) {
        botao.focus();
      }
    };
    const espera = new Promise((resolver) => setTimeout(resolver, ESPERA_MAXIMA_DAS_FONTES_MS));
    const fontes = document.fonts && Promise.all(faces.map((face) => document.fonts.load(face)));
    Promise.race(fontes ? [fontes, espera] : [espera]).then(mostrar, mostrar);
  }

  // A bridge that throws instead of rejecting still ends up as a rejection, and one that never
  // answers is given up, so that every attempt ends.
  function invocar(comando, argumentos) {
    let relogio;
    const limite = new Promise((_, rejeitar) => {
      relogio = setTimeout(() => rejeitar(new Error("A ponte não respondeu.")), TEMPO_LIMITE_DA_PONTE_MS);
    });
    const chamada = new Promise((resolver) => resolver(ponte.invocar(comando, argumentos)));
    return Promise.race([chamada, limite]).finally(() => clearTimeout(relogio));
  }

  async function hubResponde(base) {
    const controle = new AbortController();
    const relogio = setTimeout(() => controle.abort(), TEMPO_LIMITE_DA_SONDA_MS);
    try {
      // no-cors: the answer is opaque, so any status at all means the hub is there.
      await fetch(`${base}/v1/saude?t=${Date.now()}`, {
        method: "GET",
        mode: "no-cors",
        cache: "no-store",
        signal: controle.signal,
      });
      return true;
    } catch {
      return false;
    } finally {
      clearTimeout(relogio);
    }
  }

  function mostrarCarregando() {
    semConexao = false;
    cartaoCarregando.hidden = false;
    cartaoErro.hidden = true;
    pill.classList.remove("erro");
    pill.textContent = "Conectando…";
  }

  function mostrarTentando() {
    semConexao = false;
    const giro = document.createElement("span");
    giro.className = "spin";
    giro.setAttribute("aria-hidden", "true");
    botao.disabled = true;
    botao.replaceChildren(giro, "Tentando…");
    pill.classList.remove("erro");
    pill.textContent = "Conectando…";
  }

  // The shell labels this page "Conectando…" when its load finishes; a probe refused at once
  // (by the content policy, say) fails before that, so its label is sent after the load.
  function depoisDaCarga(acao) {
    if (document.readyState === "complete") {
      setTimeout(acao, 0);
    } else {
      window.addEventListener("load", () => setTimeout(acao, 0), { once: true });
    }
  }

  function mostrarErro() {
    liberarCartoes();
    semConexao = true;
    cartaoCarregando.hidden = true;
    cartaoErro.hidden = false;
    pill.classList.add("erro");
    pill.textContent = "Sem conexão";
    if (temPonte) {
      depoisDaCarga(() => invocar("atualizar_contexto", { texto: TEXTO_SEM_CONEXAO }).catch(() => {}));
    }
    botao.disabled = false;
    botao.textContent = "Tentar de novo";
    botao.focus();
  }

  async function lerHubUrl() {
    const config = await invocar("obter_config");
    const endereco = config && config.hub_url;
    if (typeof endereco === "string" && endereco !== "") {
      hubUrl = endereco;
    }
  }

  // The first attempt's probe, when the address is already known: the one that the shell sent
  // to that address as the document started, or one started as this script starts.
  function primeiraSondaDe() {
    if (!temConfiguracao || abrirNoErro) {
      return null;
    }
    const doDocumento = window.__NORVA_SONDA__;
    if (doDocumento && typeof doDocumento.then === "function") {
      return Promise.resolve(doDocumento).then(
        (responde) => responde === true,
        () => false,
      );
    }
    return hubResponde(hubUrl);
  }
  let primeiraSonda = primeiraSondaDe();

  // Laying the cards out (styles, fonts, text) is the page's heaviest work, on the one thread
  // that must also take the probe's answer and start the hub's navigation: on the first attempt
  // it waits until the attempt fails or has run for a while, so that a hub that answers at once
  // replaces the page without its cards ever being drawn.
  let cartoesLiberados = false;
  function liberarCartoes() {
    if (cartoesLiberados) {
      return;
    }
    cartoesLiberados = true;
    quandoOEstiloChegar(() =>
      mostrarQuandoAsFontesChegarem([
        '1em "Archivo"',
        '400 1em "IBM Plex Mono"',
        '500 1em "IBM Plex Mono"',
      ]),
    );
  }

  async function conectar() {
    if (tentando) {
      return;
    }
    tentando = true;
    try {
      if (cartaoErro.hidden) {
        mostrarCarregando();
      } else {
        mostrarTentando();
      }
      let sonda = primeiraSonda;
      primeiraSonda = null;
      if (!sonda) {
        // A retry asks again: the bridge's answer is the one that counts.
        if (temPonte) {
          await lerHubUrl();
        }
        sonda = hubResponde(hubUrl);
      }
      if (!(await sonda)) {
        mostrarErro();
      } else if (temPonte) {
        await invocar("abrir_hub");
      } else {
        window.location.replace(hubUrl);
      }
    } catch {
      mostrarErro();
    } finally {
      tentando = false;
    }
  }

  function quandoOEstiloChegar(acao) {
    const estilo = document.querySelector('link[rel="stylesheet"]');
    if (!estilo || estilo.sheet) {
      acao();
      return;
    }
    estilo.addEventListener("load", acao, { once: true });
    estilo.addEventListener("error", acao, { once: true });
  }

  function iniciar() {
    cartaoCarregando = document.getElementById("estado-carregando");
    cartaoErro = document.getElementById("estado-erro");
    pill = document.getElementById("status-pill");
    botao = document.getElementById("b-tentar");
    const rodape = configuracao && configuracao.rodape;
    const etiqueta = document.querySelector("footer > .mono-tag");
    if (typeof rodape === "string" && rodape !== "" && etiqueta) {
      etiqueta.textContent = rodape;
    }

    botao.addEventListener("click", conectar);

    // Waiting for the load does not always put the offline label after the shell's own
    // "Conectando…" for this page: the two travel apart. Whichever comes last, the error card
    // gets its label back.
    if (temPonte && typeof ponte.ouvir === "function") {
      ponte.ouvir("norva-contexto", (rotulo) => {
        if (semConexao && typeof rotulo === "string" && rotulo.trim() === TEXTO_CONECTANDO) {
          invocar("atualizar_contexto", { texto: TEXTO_SEM_CONEXAO }).catch(() => {});
        }
      });
    }

    // The faces are known once the style sheet that declares them is in; asked for before
    // that, none matches and the text would be laid out at once in the fallback stack.
    if (primeiraSonda) {
      setTimeout(liberarCartoes, ESPERA_PELO_HUB_MS);
    } else {
      liberarCartoes();
    }
    if (abrirNoErro) {
      mostrarErro();
    } else {
      conectar();
    }
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", iniciar, { once: true });
  } else {
    iniciar();
  }
})();
