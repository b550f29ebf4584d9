// Runs first in every document of the content view: tells hub pages that they are inside the
// desktop shell and gives the view back, forward and reload keys of its own.
(() => {
  "use strict";

  // The host under which the shell serves its start page.
  const HOST_DAS_PAGINAS = "norva.localhost";

  window.__NORVA_DESKTOP__ = true;
  try {
    document.documentElement.dataset.norvaDesktop = "1";
  } catch {
    // No root element yet: the flag alone has to do.
  }

  if (window.top !== window || window.__NORVA_DESKTOP_KEYS__) {
    return;
  }
  window.__NORVA_DESKTOP_KEYS__ = true;

  function ehTeclaDeRecarregar(evento) {
    if (evento.key === "F5") {
      return !evento.ctrlKey && !evento.altKey && !evento.metaKey;
    }
    const ehR = evento.key === "r" || evento.key === "R";
    return ehR && (evento.ctrlKey || evento.metaKey) && !evento.altKey;
  }

  function recarregar() {
    // Reloading the start page's error form would only show the error card again.
    const ehFormaDeErro =
      window.location.hostname === HOST_DAS_PAGINAS && window.location.search.includes("erro=1");
    if (ehFormaDeErro) {
      window.location.replace("/index.html");
    } else {
      window.location.reload();
    }
  }

  // Bubbling phase on the window: a page that handles one of these keys itself keeps it.
  window.addEventListener("keydown", (evento) => {
    if (evento.defaultPrevented) {
      return;
    }
    if (evento.altKey && !evento.ctrlKey && !evento.shiftKey && !evento.metaKey) {
      if (evento.key === "ArrowLeft") {
        evento.preventDefault();
        window.history.back();
      } else if (evento.key === "ArrowRight") {
        evento.preventDefault();
        window.history.forward();
      }
      return;
    }
    if (ehTeclaDeRecarregar(evento)) {
      evento.preventDefault();
      recarregar();
    }
  });
})();
