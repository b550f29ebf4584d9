// Title bar page: binds the bar's buttons, shortcuts and drag areas to the shell and follows
// the context label and the window's maximised state.
(() => {
  "use strict";

  // As on the start page: the bar's text is laid out once its faces are in, so that no
  // fallback family is ever searched for; a face that never comes is waited for briefly.
  const ESPERA_MAXIMA_DAS_FONTES_MS = 400;
  const mostrar = () => document.documentElement.classList.remove("fontes-pendentes");
  const espera = new Promise((resolver) => setTimeout(resolver, ESPERA_MAXIMA_DAS_FONTES_MS));
  const faces = ['1em "Archivo"', '500 1em "IBM Plex Mono"'];
  const fontes = document.fonts && Promise.all(faces.map((face) => document.fonts.load(face)));
  Promise.race(fontes ? [fontes, espera] : [espera]).then(mostrar, mostrar);

  const ponte = window.__NORVA_PONTE__;
  if (!ponte || typeof ponte.invocar !== "function") {
    return;
  }

  const MARCA_DE_ARRASTE = "data-norva-arrastar";
  // Below this distance a press is still a click, so clicks and double clicks stay with the page.
  const LIMIAR_DE_ARRASTE_PX = 4;

  const COMANDOS_DOS_BOTOES = [
    ["b-voltar", "navegar_voltar"],
    ["b-avancar", "navegar_avancar"],
    ["b-recarregar", "navegar_recarregar"],
    ["b-inicio", "navegar_inicio"],
    ["b-nav-ext", "abrir_no_navegador"],
    ["b-min", "janela_minimizar"],
    ["b-max", "janela_alternar_maximizar"],
    ["b-fechar", "janela_esconder"],
  ];

  const ATALHOS_COM_ALT = new Map([
    ["ArrowLeft", "navegar_voltar"],
    ["ArrowRight", "navegar_avancar"],
    ["Home", "navegar_inicio"],
  ]);

  const barra = document.querySelector(".tb");
  const pill = document.getElementById("tb-contexto");
  const botaoMax = document.getElementById("b-max");
  // Hover and press of the maximise button as the shell reports them where a native region
  // over it takes the pointer: "sobre", "pressionado", anything else is neither.
  function atualizarEstadoDoBotaoMax(estado) {
    botaoMax.classList.toggle("sobre", estado === "sobre" || estado === "pressionado");
    botaoMax.classList.toggle("pressionado", estado === "pressionado");
  }
  const iconeMax = document.getElementById("ico-max");
  const iconeRestaurar = document.getElementById("ico-rest");

  // Results and failures of the bar's commands are of no interest to the page.
  function invocar(comando) {
    try {
      Promise.resolve(ponte.invocar(comando)).catch(() => {});
    } catch {
      // A broken bridge must not break the bar.
    }
  }

  function atualizarIconeMax(max) {
    const maximizada = !!max;
    iconeMax.toggleAttribute("hidden", maximizada);
    iconeRestaurar.toggleAttribute("hidden", !maximizada);
    const rotulo = maximizada ? "Restaurar" : "Maximizar";
    botaoMax.title = rotulo;
    botaoMax.setAttribute("aria-label", rotulo);
  }

  function atualizarContexto(texto) {
    if (typeof texto !== "string") {
      return;
    }
    const limpo = texto.trim();
    if (limpo !== "") {
      pill.textContent = limpo;
    }
  }

  function ehTeclaDeRecarregar(evento) {
    if (evento.key === "F5") {
      return !evento.ctrlKey && !evento.altKey && !evento.metaKey;
    }
    const ehR = evento.key === "r" || evento.key === "R";
    return ehR && (evento.ctrlKey || evento.metaKey) && !evento.altKey;
  }

  function aoTeclar(evento) {
    if (evento.defaultPrevented) {
      return;
    }
    const soAlt = evento.altKey && !evento.ctrlKey && !evento.shiftKey && !evento.metaKey;
    if (soAlt && ATALHOS_COM_ALT.has(evento.key)) {
      evento.preventDefault();
      invocar(ATALHOS_COM_ALT.get(evento.key));
      return;
    }
    if (ehTeclaDeRecarregar(evento)) {
      evento.preventDefault();
      invocar("navegar_recarregar");
    }
  }

  function aoClicarDuasVezes(evento) {
    const alvo = evento.target;
    if (alvo instanceof Element && alvo.closest("button")) {
      return;
    }
    invocar("janela_alternar_maximizar");
  }

  // A press arms a drag only on a marked element itself; the drag starts once the pointer
  // has really moved with the button still held.
  function ligarArraste() {
    let pressao = null;
    const desarmar = () => {
      pressao = null;
    };

    barra.addEventListener("pointerdown", (evento) => {
      const alvo = evento.target;
      const marcado = alvo instanceof Element && alvo.hasAttribute(MARCA_DE_ARRASTE);
      pressao =
        evento.button === 0 && evento.isPrimary && marcado
          ? { id: evento.pointerId, x: evento.clientX, y: evento.clientY }
          : null;
    });
    window.addEventListener("pointermove", (evento) => {
      if (!pressao || evento.pointerId !== pressao.id) {
        return;
      }
      if ((evento.buttons & 1) === 0) {
        desarmar();
        return;
      }
      const distancia = Math.hypot(evento.clientX - pressao.x, evento.clientY - pressao.y);
      if (distancia > LIMIAR_DE_ARRASTE_PX) {
        desarmar();
        arrastarJanela();
      }
    });
    window.addEventListener("pointerup", desarmar);
    window.addEventListener("pointercancel", desarmar);
    window.addEventListener("blur", desarmar);
  }

  function arrastarJanela() {
    if (typeof ponte.arrastarJanela !== "function") {
      return;
    }
    try {
      Promise.resolve(ponte.arrastarJanela()).catch(() => {});
    } catch {
      // Nothing to do: the window simply stays where it is.
    }
  }

  // {ativo, progresso}: hidden when nothing is downloading; a fraction fills the line, null
  // (size unknown) runs a segment along it.
  function atualizarDownload(carga) {
    const linha = document.getElementById("tb-download");
    const ativo = Boolean(carga && carga.ativo);
    linha.hidden = !ativo;
    const progresso = ativo && typeof carga.progresso === "number" ? carga.progresso : null;
    linha.classList.toggle("indeterminado", ativo && progresso === null);
    const fracao = progresso === null ? 0 : Math.min(Math.max(progresso, 0), 1);
    linha.firstElementChild.style.transform = progresso === null ? "" : `scaleX(${fracao})`;
    if (progresso === null) {
      linha.removeAttribute("aria-valuenow");
    } else {
      linha.setAttribute("aria-valuenow", String(Math.round(fracao * 100)));
    }
  }

  function perguntarSeMaximizada() {
    if (typeof ponte.janelaMaximizada !== "function") {
      return;
    }
    try {
      Promise.resolve(ponte.janelaMaximizada()).then(atualizarIconeMax, () => {});
    } catch {
      // The button keeps "Maximizar".
    }
  }

  for (const [id, comando] of COMANDOS_DOS_BOTOES) {
    document.getElementById(id).addEventListener("click", () => invocar(comando));
  }
  barra.addEventListener("dblclick", aoClicarDuasVezes);
  ligarArraste();
  perguntarSeMaximizada();
  window.addEventListener("keydown", aoTeclar);
  if (typeof ponte.ouvir === "function") {
    ponte.ouvir("norva-contexto", atualizarContexto);
    ponte.ouvir("norva-max", atualizarIconeMax);
    ponte.ouvir("norva-botao-maximizar", atualizarEstadoDoBotaoMax);
    ponte.ouvir("norva-download", atualizarDownload);
  }
})();
