// Posts a sign-in code to the hub's session endpoint from a hub page, then moves the page on.
// The shell replaces the three upper-case names below with JSON literals before it runs this.
(async () => {
  const codigo = __NORVA_CODIGO__;
  const verificadorApp = __NORVA_VERIFICADOR__;
  const origemDoHub = __NORVA_ORIGEM_DO_HUB__;
  // The code must never reach another site that the view happens to show.
  if (window.location.origin !== origemDoHub) {
    return;
  }
  // Absolute addresses: a <base> of the page must not decide where the code goes.
  const voltarParaEntrar = (mensagem) => {
    window.location.replace(origemDoHub + "/entrar?erro=" + encodeURIComponent(mensagem));
  };
  // A hub that takes the request and never answers must not leave the user waiting unseen.
  const limiteMs = 15000;
  const interrupcao = new AbortController();
  const prazo = setTimeout(() => interrupcao.abort(), limiteMs);
  try {
    const resposta = await fetch(origemDoHub + "/app/sessao", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "Accept": "application/json" },
      body: JSON.stringify({ codigo: codigo, verificador_app: verificadorApp }),
      signal: interrupcao.signal,
    });
    if (resposta.status >= 200 && resposta.status <= 299) {
      window.location.replace(origemDoHub + "/");
      return;
    }
    let mensagem = "Não foi possível concluir a entrada no aplicativo.";
    try {
      const corpo = await resposta.json();
      if (corpo && corpo.mensagem) {
        mensagem = corpo.mensagem;
      }
    } catch (_) {
      // A body that is not JSON, or that stops coming, keeps the fixed message.
    }
    voltarParaEntrar(mensagem);
  } catch (_) {
    voltarParaEntrar("Não foi possível falar com a Norva.");
  } finally {
    clearTimeout(prazo);
  }
})();
