// Bridge object of the embedded pages: sends commands and window operations to the shell and
// hands the shell's events to the page's listeners. Only `transporte` below knows how a message
// travels (WebKitGTK's script world, or WebView2's window.chrome.webview); the rest is the same
// on every platform.
(() => {
  "use strict";

  // Longest call, in UTF-16 code units of its JSON, that is sent; the other half has the same.
  const LIMITE = 65536;
  const GRANDE_DEMAIS = "Chamada da ponte grande demais.";

  // WebKitGTK: the half that holds the token and the message handler lives in a script world of
  // its own (ponte-isolada.js); the two halves exchange JSON strings in DOM events of the window.
  // `iniciar(aoFicarPronta)` calls back once that half is there, which may be before or after
  // this script ran; `enviar(texto)` sends one call and gives a promise of its reply.
  function transporteWebKit() {
    const EVENTOS = {
      ola: "norva-ponte:ola",
      pronta: "norva-ponte:pronta",
      pedido: "norva-ponte:pedido",
      resposta: "norva-ponte:resposta",
      evento: "norva-ponte:evento",
    };
    const pendentes = new Map();
    let proximo = 1;

    function aoResponder(evento) {
      let dados;
      try {
        dados = JSON.parse(evento.detail);
      } catch {
        return;
      }
      const pendente = dados && pendentes.get(dados.id);
      if (!pendente) {
        return;
      }
      pendentes.delete(dados.id);
      if (dados.ok) {
        pendente.resolver(dados.valor);
      } else {
        pendente.rejeitar(typeof dados.erro === "string" ? dados.erro : String(dados.erro));
      }
    }

    function iniciar(aoFicarPronta, aoReceberEvento) {
      let pronta = false;
      const ficarPronta = () => {
        if (pronta) {
          return;
        }
        pronta = true;
        window.addEventListener(EVENTOS.resposta, aoResponder);
        window.addEventListener(EVENTOS.evento, (evento) => {
          try {
            const { evento: nome, carga } = JSON.parse(evento.detail);
            aoReceberEvento(nome, carga);
          } catch {
            // Not an event of the shell's.
          }
        });
        aoFicarPronta();
      };
      // The other half cancels this event when it is already there.
      if (!window.dispatchEvent(new CustomEvent(EVENTOS.ola, { cancelable: true }))) {
        ficarPronta();
      } else {
        window.addEventListener(EVENTOS.pronta, ficarPronta, { once: true });
      }
    }

    function enviar(texto) {
      return new Promise((resolver, rejeitar) => {
        const id = proximo++;
        pendentes.set(id, { resolver, rejeitar });
        window.dispatchEvent(
          new CustomEvent(EVENTOS.pedido, { detail: `{"id":${id},"chamada":${texto}}` }),
        );
      });
    }

    return { iniciar, enviar };
  }

  // WebView2: the Windows layer runs this file inside its own document-created script
  // (ponte-webview2.js), which goes on only in the top-level document of the embedded origin and
  // gives it `canalDaPonte`: `postar(id, texto)` sends a call's JSON in an envelope with its
  // number and the view's token, which stays in that script; `ouvir(funcao)` hears the
  // program's messages, replies and events.
  function transporteWebView2(canal) {
    const pendentes = new Map();
    let proximo = 1;

    function iniciar(aoFicarPronta, aoReceberEvento) {
      canal.ouvir((evento) => {
        const dados = evento.data;
        if (dados === null || typeof dados !== "object") {
          return;
        }
        if (dados.norva === "evento" && typeof dados.evento === "string") {
          aoReceberEvento(dados.evento, dados.carga);
          return;
        }
        const pendente = dados.norva === "resposta" && pendentes.get(dados.id);
        if (!pendente) {
          return;
        }
        pendentes.delete(dados.id);
        if (dados.ok) {
          pendente.resolver(dados.valor === undefined ? null : dados.valor);
        } else {
          pendente.rejeitar(typeof dados.erro === "string" ? dados.erro : String(dados.erro));
        }
      });
      aoFicarPronta();
    }

    function enviar(texto) {
      return new Promise((resolver, rejeitar) => {
        const id = proximo++;
        pendentes.set(id, { resolver, rejeitar });
        try {
          canal.postar(id, texto);
        } catch (erro) {
          pendentes.delete(id);
          rejeitar(textoDoErro(erro));
        }
      });
    }

    return { iniciar, enviar };
  }

  // Chosen once, when the bridge is set up.
  const transporte =
    typeof canalDaPonte === "object" && canalDaPonte !== null
      ? transporteWebView2(canalDaPonte)
      : transporteWebKit();

  const ouvintes = new Map();

  function textoDoErro(erro) {
    if (erro instanceof Error) {
      return erro.message;
    }
    return typeof erro === "string" ? erro : String(erro);
  }

  // JSON would drop a function or a symbol without a word: the call would not be the one made.
  function recusarOQueNaoSeEscreve(_, valor) {
    if (typeof valor === "function" || typeof valor === "symbol") {
      throw new TypeError("Argumento que não se serializa: " + typeof valor);
    }
    return valor;
  }

  function enviar(chamada) {
    let texto;
    try {
      texto = JSON.stringify(chamada, recusarOQueNaoSeEscreve);
    } catch (erro) {
      // A call that cannot be written (a function, a cycle, a BigInt) is a rejection too.
      return Promise.reject(textoDoErro(erro));
    }
    if (texto.length > LIMITE) {
      return Promise.reject(GRANDE_DEMAIS);
    }
    return transporte.enviar(texto);
  }

  function invocar(comando, argumentos) {
    return enviar({ tipo: "comando", nome: comando, argumentos: argumentos ?? {} });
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
    return enviar({ tipo: "operacao", nome: "janela_maximizada" }).then((max) => max === true);
  }

  function arrastarJanela() {
    enviar({ tipo: "operacao", nome: "arrastar_janela" }).catch(() => {});
  }

  // The shell's events, with the event's name and its payload.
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

  function definir() {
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
  }

  // A page brought back from the back/forward cache keeps a bridge whose credential the shell
  // replaced when the view left it: a fresh load gets the current one.
  window.addEventListener("pageshow", (evento) => {
    if (evento.persisted) {
      window.location.reload();
    }
  });

  transporte.iniciar(definir, entregar);
})();
