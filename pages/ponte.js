// Bridge object of the embedded pages: sends commands and window operations to the shell
// through the script message handler and hands the shell's events to the page's listeners.
(() => {
  "use strict";

  // Replaced by the program with the token of this run before the script is injected.
  const token = "__NORVA_TOKEN__";

  const manipuladores = window.webkit && window.webkit.messageHandlers;
  const manipulador = manipuladores && manipuladores.norva;
  if (!manipulador || typeof manipulador.postMessage !== "function") {
    return;
  }
  // Captured now, so that nothing a page does later can stand in for the handler.
  const postar = manipulador.postMessage;
  const aplicar = Reflect.apply;
  const ouvintes = new Map();

  function textoDoErro(erro) {
    if (erro instanceof Error) {
      return erro.message;
    }
    return typeof erro === "string" ? erro : String(erro);
  }

  function enviar(mensagem) {
    try {
      return Promise.resolve(aplicar(postar, manipulador, [mensagem])).catch((erro) => {
        throw textoDoErro(erro);
      });
    } catch (erro) {
      // A message that cannot be sent (an argument that does not serialise) is a rejection too.
      return Promise.reject(textoDoErro(erro));
    }
  }

  function invocar(comando, argumentos) {
    return enviar({ token, tipo: "comando", nome: comando, argumentos: argumentos ?? {} });
  }

  function ouvir(evento, funcao) {
    if (typeof evento !== "string" || typeof funcao !== "function") {
      return;
    }
    if (!ouvintes.has(evento)) {
      ouvintes.set(evento, []);
    }
    ouvintes.get(evento).push(funcao);
  }

  function janelaMaximizada() {
    return enviar({ token, tipo: "operacao", nome: "janela_maximizada" }).then((max) => max === true);
  }

  function arrastarJanela() {
    enviar({ token, tipo: "operacao", nome: "arrastar_janela" }).catch(() => {});
  }

  // Called by the shell with the event name and its payload, both as JSON literals.
  function entregar(evento, carga) {
    for (const funcao of ouvintes.get(evento) ?? []) {
      try {
        funcao(carga);
      } catch (erro) {
        // One failing listener must not keep the event from the others.
        console.error(erro);
      }
    }
  }

  const objeto = Object.freeze({
    invocar,
    ouvir,
    janelaMaximizada,
    arrastarJanela,
    __entregar: entregar,
  });
  try {
    Object.defineProperty(window, "__NORVA_PONTE__", {
      value: objeto,
      writable: false,
      configurable: false,
      enumerable: false,
    });
  } catch {
    // Already defined in this document: the first object stays.
  }
})();
