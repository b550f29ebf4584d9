// The bridge's document-created script on WebView2, which runs it in every document of the
// view, frames included, in the page's own world: only the top-level document of the embedded
// origin goes on to define the bridge object (pages/ponte.js, put in place of the marker
// below), which posts each call with this view's token through window.chrome.webview. The
// program replaces the origin and the token with JSON literals before it adds the script.
((tokenDaPonte) => {
  "use strict";
  if (window !== window.top || window.location.origin !== __NORVA_ORIGEM_DAS_PAGINAS__) {
    return;
  }
  /* __NORVA_PONTE__ */
})(__NORVA_TOKEN__);
