// Runs first in every frame of the content view, in a script world of the shell's own: just
// before a navigation is asked for, it tells the shell of each link activation and form
// submission that goes to the top level or to a new window, and of each input of the user,
// with whether its frame is the top-level one and whether the event was the user's. No page
// script sees this world's globals or its handler, so none can post here or forge the flags;
// a page may only make events of its own, which say they are not the user's (isTrusted).
(() => {
  "use strict";

  const canal = window.webkit?.messageHandlers?.norvaQuadros;
  if (canal === undefined) {
    return;
  }
  const doTopo = window.top === window;
  const paiEhOTopo = window.parent === window.top;

  function avisar(anuncio) {
    try {
      canal.postMessage(JSON.stringify({ ...anuncio, topo: doTopo }));
    } catch {
      // The shell is gone; nothing to tell.
    }
  }

  // Where a target name sends the navigation: the top level, a new window, or this frame or
  // another one (not announced: it is no navigation of the top level).
  function destino(alvo) {
    const nome = (alvo || "").trim().toLowerCase();
    if (nome === "_top" || (nome === "_parent" && paiEhOTopo)) {
      return "topo";
    }
    if (nome === "" || nome === "_self" || nome === "_parent") {
      return doTopo ? "topo" : null;
    }
    if (nome === "_blank") {
      return "nova_janela";
    }
    // A named window: this top level's own name, or a new window. A frame cannot read the top
    // level's name; its named targets are announced as new windows.
    return doTopo && nome === window.name.toLowerCase() ? "topo" : "nova_janela";
  }

  addEventListener(
    "click",
    (evento) => {
      const elemento = evento.target instanceof Element ? evento.target.closest("a[href], area[href]") : null;
      if (elemento === null) {
        return;
      }
      const alvo = destino(elemento.getAttribute("target") ?? (document.querySelector("base[target]")?.getAttribute("target") || ""));
      if (alvo !== null) {
        avisar({ tipo: "link", alvo, endereco: elemento.href, confiavel: evento.isTrusted });
      }
    },
    true,
  );

  function enderecoDoFormulario(formulario, dados, enviador) {
    const acao = enviador?.getAttribute("formaction") ?? formulario.getAttribute("action");
    const endereco = new URL(acao === null || acao === "" ? document.URL : acao, document.baseURI);
    const metodo = (enviador?.getAttribute("formmethod") ?? formulario.getAttribute("method") ?? "get").toLowerCase();
    if (metodo === "get" && (endereco.protocol === "http:" || endereco.protocol === "https:")) {
      endereco.search = new URLSearchParams(dados).toString();
    }
    return endereco.href;
  }

  // Every submission builds its entry list and fires formdata, also form.submit(), which fires
  // no submit event.
  addEventListener(
    "formdata",
    (evento) => {
      const formulario = evento.target;
      if (!(formulario instanceof HTMLFormElement)) {
        return;
      }
      const enviador = ultimoEnvio?.formulario === formulario ? ultimoEnvio.enviador : null;
      const confiavel = ultimoEnvio?.formulario === formulario && ultimoEnvio.confiavel;
      ultimoEnvio = null;
      const alvo = destino(enviador?.getAttribute("formtarget") ?? formulario.getAttribute("target") ?? "");
      if (alvo === null) {
        return;
      }
      try {
        avisar({ tipo: "formulario", alvo, endereco: enderecoDoFormulario(formulario, evento.formData, enviador), confiavel });
      } catch {
        // An action that is no address navigates nowhere.
      }
    },
    true,
  );
  let ultimoEnvio = null;
  addEventListener(
    "submit",
    (evento) => {
      ultimoEnvio = { formulario: evento.target, enviador: evento.submitter ?? null, confiavel: evento.isTrusted };
    },
    true,
  );

  // The user's own input: the engine's gesture that follows it is this frame's.
  for (const tipo of ["pointerdown", "keydown", "touchstart"]) {
    addEventListener(
      tipo,
      (evento) => {
        if (evento.isTrusted) {
          avisar({ tipo: "ativacao", confiavel: true });
        }
      },
      true,
    );
  }
})();
