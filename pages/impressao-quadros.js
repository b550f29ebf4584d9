// Runs first in every frame of the content view: in a sub-frame, print() does nothing, so only
// the top-level document can ask for the print dialog. The frame's own code cannot undo it:
// `print` is replaced, not writable and not configurable, wherever the window's prototype chain
// defines it; and a child window that the frame makes for itself (a fresh about:blank, which
// gets no user script of its own) is treated the same, with these hooks in its realm too,
// before the frame's code gets hold of it.
(() => {
  "use strict";

  if (window.top === window) {
    return;
  }

  const definir = Object.defineProperty;
  const descritor = Object.getOwnPropertyDescriptor;
  const prototipoDe = Object.getPrototypeOf;
  const aplicar = Reflect.apply;
  const nada = function print() {};
  const realmsProtegidos = new WeakSet();

  function semImpressao(janela) {
    for (let alvo = janela; alvo !== null; alvo = prototipoDe(alvo)) {
      const atual = descritor(alvo, "print");
      if (atual === undefined || atual.value === nada) {
        continue;
      }
      try {
        definir(alvo, "print", { value: nada, writable: false, configurable: false, enumerable: true });
      } catch {
        // Already fixed by someone else: the frame's code came first, which the hooks prevent.
      }
    }
  }

  function protegerFilhos(janela) {
    for (let i = 0; i < janela.length; i++) {
      try {
        proteger(janela[i]);
      } catch {
        // Another origin: a real load, which this script reaches by itself.
      }
    }
  }

  // Every way a script puts markup or nodes into a document, and the getters that hand a
  // child window or document out: each protects the children present right after it.
  const METODOS = {
    Node: ["appendChild", "insertBefore", "replaceChild", "moveBefore"],
    Element: ["append", "prepend", "before", "after", "replaceWith", "replaceChildren",
      "insertAdjacentElement", "insertAdjacentHTML", "setHTMLUnsafe"],
    CharacterData: ["before", "after", "replaceWith"],
    DocumentType: ["before", "after", "replaceWith"],
    Document: ["write", "writeln", "append", "prepend", "replaceChildren", "execCommand"],
    ShadowRoot: ["setHTMLUnsafe"],
    Range: ["insertNode", "surroundContents"],
  };
  const ACESSORES = {
    Element: ["innerHTML", "outerHTML"],
    ShadowRoot: ["innerHTML"],
    Document: ["body"],
    HTMLIFrameElement: ["contentWindow", "contentDocument"],
    HTMLFrameElement: ["contentWindow", "contentDocument"],
    HTMLObjectElement: ["contentWindow", "contentDocument"],
  };

  function envolverMetodo(janela, prototipo, nome) {
    const original = descritor(prototipo, nome);
    if (original === undefined || typeof original.value !== "function") {
      return;
    }
    const funcao = original.value;
    definir(prototipo, nome, {
      ...original,
      value: {
        [nome](...argumentos) {
          try {
            return aplicar(funcao, this, argumentos);
          } finally {
            protegerFilhos(janela);
          }
        },
      }[nome],
    });
  }

  function envolverAcessor(janela, prototipo, nome) {
    const original = descritor(prototipo, nome);
    if (original === undefined || typeof original.get !== "function") {
      return;
    }
    const { get, set } = original;
    definir(prototipo, nome, {
      ...original,
      get() {
        protegerFilhos(janela);
        return aplicar(get, this, []);
      },
      set:
        set &&
        function (valor) {
          try {
            aplicar(set, this, [valor]);
          } finally {
            protegerFilhos(janela);
          }
        },
    });
  }

  function instalarGanchos(janela) {
    for (const [interface_, nomes] of Object.entries(METODOS)) {
      const prototipo = janela[interface_] && janela[interface_].prototype;
      for (const nome of prototipo ? nomes : []) {
        envolverMetodo(janela, prototipo, nome);
      }
    }
    for (const [interface_, nomes] of Object.entries(ACESSORES)) {
      const prototipo = janela[interface_] && janela[interface_].prototype;
      for (const nome of prototipo ? nomes : []) {
        envolverAcessor(janela, prototipo, nome);
      }
    }
    // Frames the parser makes: observers run before the parser runs the next script.
    new janela.MutationObserver(() => protegerFilhos(janela)).observe(janela.document, {
      childList: true,
      subtree: true,
    });
  }

  function proteger(janela) {
    // Throws for a window of another origin, which the caller expects.
    const realm = janela.Node.prototype;
    semImpressao(janela);
    if (!realmsProtegidos.has(realm)) {
      realmsProtegidos.add(realm);
      instalarGanchos(janela);
    }
    protegerFilhos(janela);
  }

  proteger(window);
})();
