// Put by the shell into the start page as its document starts, after the configuration script:
// the first attempt's health probe, sent before the page's own script has even been fetched, so
// that its answer is in before the page's styles, fonts and layout take the script thread. The
// page's script waits for `__NORVA_SONDA__` (true: the hub answered) instead of sending its own.
(() => {
  "use strict";

  const TEMPO_LIMITE_DA_SONDA_MS = 3200;

  const configuracao = window.__NORVA_CONFIG__;
  const hubUrl = configuracao && configuracao.hub_url;
  const normal = new URLSearchParams(window.location.search).get("erro") !== "1";
  if (window.top !== window || window.location.pathname !== "/index.html" || !normal) {
    return;
  }
  if (typeof hubUrl !== "string" || hubUrl === "") {
    return;
  }
  const controle = new AbortController();
  const relogio = setTimeout(() => controle.abort(), TEMPO_LIMITE_DA_SONDA_MS);
  // The same request as the page's own probe: no-cors, so any answer at all counts.
  const sonda = fetch(`${hubUrl}/v1/saude?t=${Date.now()}`, {
    method: "GET",
    mode: "no-cors",
    cache: "no-store",
    signal: controle.signal,
  })
    .then(
      () => true,
      () => false,
    )
    .finally(() => clearTimeout(relogio));
  Object.defineProperty(window, "__NORVA_SONDA__", {
    value: sonda,
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
