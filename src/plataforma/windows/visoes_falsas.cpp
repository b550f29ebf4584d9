// Two child windows that stand in for the web views under Wine: record, paint, answer calls.
#include "plataforma/windows/visoes_falsas.h"

#include <memory>
#include <string>

#include "nucleo.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

struct visao_falsa {
  HWND janela = nullptr;
  std::optional<std::string> endereco;
};

struct estado_falso {
  HANDLE registro = INVALID_HANDLE_VALUE;
  nucleo* n = nullptr;
  avisos_da_janela avisos;
  visao_falsa barra;
  visao_falsa conteudo;

  visao_falsa& de(visao v) { return v == visao::barra_de_titulo ? barra : conteudo; }
};

// A navigation's load, posted to the view's window: its phases reach the core from the message
// loop, never inside the call that asked for it.
constexpr UINT mensagem_de_carga = WM_APP + 1;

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
    chamada["token"] = token_da_visao(*e.n, v);
  }
  const auto resposta = ao_receber_mensagem(*e.n, mensagem_da_ponte{v, chamada});
  if (e.avisos.ao_atender_ponte) {
    e.avisos.ao_atender_ponte(v, chamada, resposta.ok());
  }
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

// Started, committed and finished, as the core hears them from an engine.
void carregar(estado_falso& e, visao v, LPARAM l) {
  const std::unique_ptr<std::string> endereco{
      reinterpret_cast<std::string*>(l)};  // NOLINT: posted by navegar
  if (e.n == nullptr) {
    return;
  }
  for (const fase_da_carga fase :
       {fase_da_carga::iniciada, fase_da_carga::confirmada, fase_da_carga::terminada}) {
    const auto efeitos = ao_mudar_carga(*e.n, evento_de_carga{v, fase, *endereco});
    if (efeitos.carregar_barra && e.barra.janela != nullptr) {
      registrar(e, visao::barra_de_titulo, "navegar", *efeitos.carregar_barra);
      e.barra.endereco = *efeitos.carregar_barra;
    }
  }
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
      case mensagem_de_carga:
        carregar(*f->estado, f->qual, l);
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

class visoes_falsas final : public par_de_visoes {
 public:
  explicit visoes_falsas(HANDLE registro) { e_.registro = registro; }
  visoes_falsas(const visoes_falsas&) = delete;
  visoes_falsas& operator=(const visoes_falsas&) = delete;
  ~visoes_falsas() override { destruir(); }

  feito criar(HWND pai, nucleo& n, avisos_da_janela avisos) override {
    e_.n = &n;
    e_.avisos = std::move(avisos);
    if (feito criadas = criar_janelas(e_, pai); !criadas.ok()) {
      return criadas;
    }
    // Made at once: ready when the call returns.
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      if (e_.avisos.ao_ficar_pronta) {
        e_.avisos.ao_ficar_pronta(v);
      }
    }
    const auto cargas = ao_criar_visoes(n);
    static_cast<void>(navegar(visao::conteudo, cargas.conteudo));
    if (cargas.barra) {
      static_cast<void>(navegar(visao::barra_de_titulo, *cargas.barra));
    }
    return sucesso();
  }
  [[nodiscard]] bool existe(visao v) const override {
    return (v == visao::barra_de_titulo ? e_.barra : e_.conteudo).janela != nullptr;
  }
  // The address is the view's at once; the core hears of the load from the message loop.
  feito navegar(visao v, std::string_view endereco) override {
    HWND janela = e_.de(v).janela;
    if (janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(e_, v, "navegar", endereco);
    e_.de(v).endereco = std::string{endereco};
    ::InvalidateRect(janela, nullptr, TRUE);
    auto carga = std::make_unique<std::string>(endereco);
    if (::PostMessageW(janela, mensagem_de_carga, 0, reinterpret_cast<LPARAM>(carga.get())) != 0) {
      static_cast<void>(carga.release());
    }
    return sucesso();
  }
  feito executar_script(visao v, std::string_view script) override {
    if (e_.de(v).janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(e_, v, "script", script);
    return sucesso();
  }
  feito executar_script_isolado(visao v, std::string_view script) override {
    if (e_.de(v).janela == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    registrar(e_, v, "script-isolado", script);
    return sucesso();
  }
  void entregar_evento(visao v, std::string_view evento, std::string_view carga) override {
    registrar(e_, v, "evento", std::string{evento} + " " + std::string{carga});
  }
  void posicionar(visao v, const RECT& r) override {
    if (HWND janela = e_.de(v).janela; janela != nullptr) {
      registrar(e_, v, "posicionar",
                std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                    std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
      ::SetWindowPos(janela, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  void focar(visao v) override {
    if (e_.de(v).janela != nullptr) {
      registrar(e_, v, "foco", "");
      ::SetFocus(e_.de(v).janela);
    }
  }
  void avisar_movimento() override {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      registrar(e_, v, "janela-movida", "");
    }
  }
  void limpar_dados_de_navegacao(visao v) override { registrar(e_, v, "limpar", ""); }
  void destruir() override {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      if (e_.de(v).janela != nullptr) {
        ::DestroyWindow(e_.de(v).janela);
        e_.de(v).janela = nullptr;
      }
    }
    e_.n = nullptr;
  }

 private:
  estado_falso e_;
};

}  // namespace

std::unique_ptr<par_de_visoes> criar_visoes_falsas(const std::filesystem::path& registro) {
  return std::make_unique<visoes_falsas>(::CreateFileW(
      registro.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace norva::windows
