// Posts a sign-in code to the hub's session endpoint from a hub page, then moves the page on.
// The shell replaces the three upper-case names below with JSON literals before it runs this.
(async () => {
  const codigo = __NORVA_CODIGO__;
  const verificadorApp = __NORVA_VERIFICADOR__;
  // The code must never reach another site that the view happens to show.
  if (window.location.origin !== __NORVA_ORIGEM_DO_HUB__) {
    return;
  }
  const voltarParaEntrar = (mensagem) => {
    window.location.replace("/entrar?erro=" + encodeURIComponent(mensagem));
  };
  try {
    const resposta = await fetch("/app/sessao", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "Accept": "application/json" },
      body: JSON.stringify({ codigo: codigo, verificador_app: verificadorApp }),
    });
    if (resposta.status >= 200 && resposta.status <= 299) {
      window.location.replace("/");
      return;
    }
    let mensagem = "Não foi possível concluir a entrada no aplicativo.";
    try {
      const corpo = await resposta.json();
      if (corpo && corpo.mensagem) {
        mensagem = corpo.mensagem;
      }
    } catch (_) {
      // A body that is not JSON keeps the fixed message.
    }
    voltarParaEntrar(mensagem);
  } catch (_) {
    voltarParaEntrar("Não foi possível falar com a Norva.");
  }
})();
