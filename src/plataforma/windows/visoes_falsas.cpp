// Two child windows that stand in for the web views under Wine: record, paint, answer calls.
#include "plataforma/windows/visoes_falsas.h"

#include <memory>
#include <string>

#include "identidade.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"
#include "textos.h"

namespace norva::windows {

namespace {

struct visao_falsa {
  HWND janela = nullptr;
  std::optional<std::string> endereco;
};

struct estado_falso {
  HANDLE registro = INVALID_HANDLE_VALUE;
  token_de_cada_visao tokens;
  ouvintes_das_visoes ouvintes;
  visao_falsa barra;
  visao_falsa conteudo;

  visao_falsa& de(visao v) { return v == visao::barra_de_titulo ? barra : conteudo; }
};

// What a double was made for, in its window's user data.
struct janela_falsa {
  estado_falso* estado;
  visao qual;
};

void registrar(estado_falso& e, visao v, std::string_view operacao, std::string_view detalhe) {
  std::string linha = std::string{rotulo_da_visao(v)} + " " + std::string{operacao};
  if (!detalhe.empty()) {
    linha += " ";
    for (const char c : detalhe) {
      linha += c == '\n' || c == '\r' ? ' ' : c;
    }
  }
  linha += "\n";
  DWORD escritos = 0;
  ::WriteFile(e.registro, linha.data(), static_cast<DWORD>(linha.size()), &escritos, nullptr);
}

LRESULT atender(estado_falso& e, visao v, const COPYDATASTRUCT& copia) {
  if (copia.dwData != etiqueta_de_chamada_de_teste || copia.lpData == nullptr) {
    return FALSE;
  }
  const std::string_view texto{static_cast<const char*>(copia.lpData), copia.cbData};
  registrar(e, v, "ponte", texto);
  auto chamada = nlohmann::json::parse(texto, nullptr, false);
  if (chamada.is_object()) {
    chamada["token"] = e.tokens(v);
  }
  const auto resposta = e.ouvintes.ao_chamar_ponte(v, chamada);
  if (resposta.ok()) {
    registrar(e, v, "resposta", resposta.valor().dump());
  } else {
    registrar(e, v, "erro", resposta.erro().mensagem);
  }
  return TRUE;
}

void pintar(HWND janela, const janela_falsa& f) {
  PAINTSTRUCT pintura{};
  HDC contexto = ::BeginPaint(janela, &pintura);
  RECT r{};
  ::GetClientRect(janela, &r);
  const bool barra = f.qual == visao::barra_de_titulo;
  HBRUSH pincel = ::CreateSolidBrush(barra ? RGB(0x24, 0x21, 0x2b) : RGB(0xef, 0xf1, 0xf3));
  ::FillRect(contexto, &r, pincel);
  ::DeleteObject(pincel);
  ::SetBkMode(contexto, TRANSPARENT);
  ::SetTextColor(contexto, barra ? RGB(0xff, 0xff, 0xff) : RGB(0x1d, 0x1c, 0x1a));
  const std::wstring texto = utf8_para_utf16(std::string{rotulo_da_visao(f.qual)} + "  " +
                                             f.estado->de(f.qual).endereco.value_or(std::string{}));
  ::InflateRect(&r, -12, 0);
  ::DrawTextW(contexto, texto.c_str(), static_cast<int>(texto.size()), &r,
              DT_SINGLELINE | (barra ? DT_VCENTER : DT_TOP) | DT_END_ELLIPSIS | DT_NOPREFIX);
  ::EndPaint(janela, &pintura);
}

LRESULT tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  auto* f = dados_da_janela<janela_falsa>(janela, mensagem, l);
  if (f != nullptr) {
    switch (mensagem) {
      case WM_COPYDATA:
        return l != 0 ? atender(*f->estado, f->qual, *como_ponteiro<const COPYDATASTRUCT>(l))
                      : FALSE;
      case WM_PAINT:
        pintar(janela, *f);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_NCDESTROY:
        ::SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
        f->estado->de(f->qual).janela = nullptr;
        delete f;  // NOLINT(cppcoreguidelines-owning-memory): the window owned it
        break;
      default:
        break;
    }
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

feito criar_janelas(estado_falso& e, HWND pai) {
  auto* instancia = como_ponteiro<HINSTANCE__>(::GetWindowLongPtrW(pai, GWLP_HINSTANCE));
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedimento<tratar>;
  classe.hInstance = instancia;
  classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  classe.lpszClassName = classe_das_visoes_falsas;
  if (::RegisterClassExW(&classe) == 0) {
    return falha{"não foi possível registrar as visões de teste"};
  }
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    const std::wstring titulo = utf8_para_utf16(rotulo_da_visao(v));
    // Without WS_CLIPSIBLINGS: the views paint under the edges' ring, which paints nothing.
    e.de(v).janela = ::CreateWindowExW(0, classe_das_visoes_falsas, titulo.c_str(),
                                       WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, pai, nullptr, instancia,
                                       new janela_falsa{&e, v});  // NOLINT: the window owns it
    if (e.de(v).janela == nullptr) {
      return falha{"não foi possível criar as visões de teste"};
    }
  }
  return sucesso();
}

void ligar(const std::shared_ptr<estado_falso>& e, visoes_da_janela& s) {
  s.criar = [e](HWND pai, const token_de_cada_visao& tokens, ouvintes_das_visoes ouvintes) {
    e->tokens = tokens;
    e->ouvintes = std::move(ouvintes);
    return criar_janelas(*e, pai);
  };
  s.existe = [e](visao v) { return e->de(v).janela != nullptr; };
  s.endereco_atual = [e](visao v) { return e->de(v).endereco; };
  // A navigation commits at once: the address is the view's from here on.
  s.navegar = [e](visao v, std::string_view endereco) -> feito {
    if (e->de(v).janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(*e, v, "navegar", endereco);
    e->de(v).endereco = std::string{endereco};
    ::InvalidateRect(e->de(v).janela, nullptr, TRUE);
    return sucesso();
  };
  s.executar_script = [e](visao v, std::string_view script) -> feito {
    if (e->de(v).janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(*e, v, "script", script);
    return sucesso();
  };
  s.executar_script_isolado = [e](visao v, std::string_view script) -> feito {
    if (e->de(v).janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(*e, v, "script-isolado", script);
    return sucesso();
  };
  s.entregar_evento = [e](visao v, std::string_view evento, std::string_view carga) {
    registrar(*e, v, "evento", std::string{evento} + " " + std::string{carga});
  };
  s.posicionar = [e](visao v, const RECT& r) {
    if (HWND janela = e->de(v).janela; janela != nullptr) {
      registrar(*e, v, "posicionar",
                std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                    std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
      ::SetWindowPos(janela, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
  };
  s.focar = [e](visao v) {
    if (e->de(v).janela != nullptr) {
      registrar(*e, v, "foco", "");
      ::SetFocus(e->de(v).janela);
    }
  };
  s.avisar_movimento = [e] {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      registrar(*e, v, "janela-movida", "");
    }
  };
  s.limpar_dados_de_navegacao = [e](visao v) { registrar(*e, v, "limpar", ""); };
  s.destruir = [e] {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      if (e->de(v).janela != nullptr) {
        ::DestroyWindow(e->de(v).janela);
        e->de(v).janela = nullptr;
      }
    }
  };
}

}  // namespace

visoes_da_janela criar_visoes_falsas(const std::filesystem::path& registro) {
  auto e = std::make_shared<estado_falso>();
  e->registro = ::CreateFileW(registro.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  visoes_da_janela s;
  ligar(e, s);
  return s;
}

}  // namespace norva::windows
