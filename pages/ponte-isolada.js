// The half of the bridge that reaches the shell. It runs in a script world of its own, in the
// top-level document of an embedded page only, so no script of any page, frame or popup shares
// its globals: its message handler and its token exist nowhere else. The page world's
// `__NORVA_PONTE__` (ponte.js) talks to it through DOM events that carry JSON strings.
(() => {
  "use strict";

  // Replaced by the program with this view's token, as a string literal, before the script is
  // injected.
  const token = __NORVA_TOKEN__;
  // Longest call, in UTF-16 code units of its JSON, that ponte.js sends; the envelope of a
  // request and the token add less than the margin.
  const LIMITE = 65536;
  const MARGEM = 256;
  const GRANDE_DEMAIS = "Chamada da ponte grande demais.";
  const EVENTOS = {
    ola: "norva-ponte:ola",
    pronta: "norva-ponte:pronta",
    pedido: "norva-ponte:pedido",
    resposta: "norva-ponte:resposta",
    evento: "norva-ponte:evento",
  };

  const manipuladores = window.webkit && window.webkit.messageHandlers;
  const manipulador = manipuladores && manipuladores.norva;
  if (!manipulador || typeof manipulador.postMessage !== "function") {
    return;
  }
  const postar = manipulador.postMessage;
  const aplicar = Reflect.apply;
  const lerJson = JSON.parse;
  const escreverJson = JSON.stringify;
  const alvo = window;
  const despachar = window.dispatchEvent;
  const ouvir = window.addEventListener;
  const Evento = CustomEvent;

  function emitir(tipo, dados) {
    aplicar(despachar, alvo, [new Evento(tipo, { detail: escreverJson(dados) })]);
  }

  function textoDoErro(erro) {
    if (erro instanceof Error) {
      return erro.message;
    }
    return typeof erro === "string" ? erro : String(erro);
  }

  function chamadaDe(texto) {
    if (typeof texto !== "string" || texto.length > LIMITE + MARGEM) {
      return null;
    }
    try {
      const dados = lerJson(texto);
      return dados !== null && typeof dados === "object" ? dados : null;
    } catch {
      return null;
    }
  }

  function atender(evento) {
    const dados = chamadaDe(evento.detail);
    if (dados === null || typeof dados.id !== "number" || dados.chamada === null ||
        typeof dados.chamada !== "object") {
      return;
    }
    const { id } = dados;
    const { tipo, nome, argumentos } = dados.chamada;
    const responder = (ok, valor) =>
      emitir(EVENTOS.resposta, ok ? { id, ok, valor } : { id, ok, erro: valor });
    let envio;
    try {
      // A string goes to the shell, which checks its size before it reads anything else.
      const mensagem = escreverJson({ token, tipo, nome, argumentos });
      if (mensagem.length > LIMITE + MARGEM) {
        responder(false, GRANDE_DEMAIS);
        return;
      }
      envio = aplicar(postar, manipulador, [mensagem]);
    } catch (erro) {
      responder(false, textoDoErro(erro));
      return;
    }
    Promise.resolve(envio).then(
      (valor) => responder(true, valor === undefined ? null : valor),
      (erro) => responder(false, textoDoErro(erro)),
    );
  }

  // The shell's events, evaluated in this world: hub pages have no listener of them.
  function entregar(evento, carga) {
    emitir(EVENTOS.evento, { evento, carga });
  }

  aplicar(ouvir, alvo, [EVENTOS.ola, (evento) => evento.preventDefault()]);
  aplicar(ouvir, alvo, [EVENTOS.pedido, atender]);
  Object.defineProperty(window, "__norvaPonteEntregar", { value: entregar });
  // ponte.js may have run first and be waiting for this world.
  aplicar(despachar, alvo, [new Evento(EVENTOS.pronta)]);
})();
