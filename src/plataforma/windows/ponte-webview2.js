// The bridge's document-created script on WebView2, which runs it in every document of the
// view, frames included, in the page's own world: only the top-level document of the embedded
// origin goes on to define the bridge object (pages/ponte.js, put in place of the marker
// below). The view's token stays in this function: the bridge object is given `canalDaPonte`,
// which posts each call with the token through window.chrome.webview, with what it needs taken
// now, before any script of the page has run, so that a later one that replaces a built-in sees
// the calls go by and never the token. The program replaces the origin and the token with JSON
// literals before it adds the script.
((token) => {
  "use strict";
  if (window !== window.top || window.location.origin !== __NORVA_ORIGEM_DAS_PAGINAS__) {
    return;
  }
  const webview = window.chrome && window.chrome.webview;
  const canalDaPonte = webview
    ? (() => {
        const postar = webview.postMessage.bind(webview);
        const ouvir = webview.addEventListener.bind(webview);
        const fatiar = Function.prototype.call.bind(String.prototype.slice);
        const inicioDaChamada = `{"token":${JSON.stringify(token)},`;
        return Object.freeze({
          // `texto` is a call's JSON object: the token goes in as its first member.
          postar(id, texto) {
            postar(`{"id":${id},"chamada":${inicioDaChamada}${fatiar(texto, 1)}}`);
          },
          ouvir(funcao) {
            ouvir("message", funcao);
          },
        });
      })()
    : null;
  /* __NORVA_PONTE__ */
})(__NORVA_TOKEN__);
