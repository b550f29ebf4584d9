// Zooms the content view in browser steps and re-applies each host's level on its pages.
#include "plataforma/gtk/zoom.h"

#include <map>
#include <optional>
#include <string>

#include "chaves.h"
#include "navegacao/zoom.h"
#include "url/url.h"

namespace norva::gtk {

namespace {

constexpr const char* chave_do_estado = "norva-zoom";

struct estado_de_zoom {
  programa* p = nullptr;
  // Host key → level, for this run only; hosts at the default level are not kept.
  std::map<std::string, double> por_host;
  // Smooth scrolling reports fractions of a wheel notch.
  double rolagem_acumulada = 0;
};

estado_de_zoom* estado_de(programa& p) {
  return static_cast<estado_de_zoom*>(
      g_object_get_data(G_OBJECT(p.conteudo.visao), chave_do_estado));
}

template <class F>
void conectar(gpointer objeto, const char* sinal, F* manipulador, gpointer dados) {
  g_signal_connect(objeto, sinal, reinterpret_cast<GCallback>(manipulador), dados);
}

// Pages without a host (data:, about:) share one entry.
std::string host_da_visao(WebKitWebView* visao) {
  const char* uri = webkit_web_view_get_uri(visao);
  const auto endereco = url::parse(uri != nullptr ? uri : "");
  const auto host = endereco ? chave_de_host(*endereco) : std::nullopt;
  return host.value_or("");
}

void aplicar_passo(estado_de_zoom& e, passo_de_zoom passo) {
  WebKitWebView* visao = e.p->conteudo.visao;
  const double nivel = aplicar_passo_de_zoom(webkit_web_view_get_zoom_level(visao), passo);
  webkit_web_view_set_zoom_level(visao, nivel);
  const std::string host = host_da_visao(visao);
  if (nivel == zoom_padrao) {
    e.por_host.erase(host);
  } else {
    e.por_host[host] = nivel;
  }
}

bool so_ctrl(guint estado) {
  const guint mascara = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
  return (estado & mascara) == GDK_CONTROL_MASK;  // Shift is allowed: "+" needs it
}

std::optional<passo_de_zoom> passo_da_tecla(const GdkEventKey& tecla) {
  if (!so_ctrl(tecla.state)) {
    return std::nullopt;
  }
  switch (tecla.keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      return passo_de_zoom::aumentar;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      return passo_de_zoom::diminuir;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:  // with Num Lock off the key is Insert, and Ctrl+Insert copies
      return passo_de_zoom::restaurar;
    default:
      return std::nullopt;
  }
}

gboolean ao_teclar(GtkWidget*, GdkEventKey* tecla, gpointer dados) noexcept {
  estado_de_zoom* e = estado_de(*static_cast<programa*>(dados));
  const auto passo = passo_da_tecla(*tecla);
  if (!passo || e == nullptr) {
    return FALSE;
  }
  try {
    aplicar_passo(*e, *passo);
  } catch (...) {
  }
  return TRUE;
}

gboolean ao_rolar(GtkWidget*, GdkEventScroll* rolagem, gpointer dados) noexcept {
  estado_de_zoom* e = estado_de(*static_cast<programa*>(dados));
  if (!so_ctrl(rolagem->state) || e == nullptr) {
    return FALSE;
  }
  try {
    if (rolagem->direction == GDK_SCROLL_UP) {
      aplicar_passo(*e, passo_de_zoom::aumentar);
    } else if (rolagem->direction == GDK_SCROLL_DOWN) {
      aplicar_passo(*e, passo_de_zoom::diminuir);
    } else if (rolagem->direction == GDK_SCROLL_SMOOTH) {
      e->rolagem_acumulada += rolagem->delta_y;
      if (e->rolagem_acumulada <= -1 || e->rolagem_acumulada >= 1) {
        aplicar_passo(*e,
                      e->rolagem_acumulada < 0 ? passo_de_zoom::aumentar : passo_de_zoom::diminuir);
        e->rolagem_acumulada = 0;
      }
    }
  } catch (...) {
  }
  // With Ctrl held the wheel zooms and never scrolls the page.
  return TRUE;
}

// The engine keeps one level across pages: each committed page gets its host's level.
void ao_mudar_carga(WebKitWebView* visao, WebKitLoadEvent evento, gpointer dados) noexcept {
  estado_de_zoom* e = estado_de(*static_cast<programa*>(dados));
  if (evento != WEBKIT_LOAD_COMMITTED || e == nullptr) {
    return;
  }
  try {
    const auto nivel = e->por_host.find(host_da_visao(visao));
    webkit_web_view_set_zoom_level(visao, nivel != e->por_host.end() ? nivel->second : zoom_padrao);
  } catch (...) {
  }
}

}  // namespace

void ligar_zoom(programa& p) {
  auto* e = new estado_de_zoom{};
  e->p = &p;
  g_object_set_data_full(G_OBJECT(p.conteudo.visao), chave_do_estado, e,
                         [](gpointer dados) { delete static_cast<estado_de_zoom*>(dados); });
  conectar(p.janela, "key-press-event", &ao_teclar, &p);
  conectar(p.conteudo.visao, "scroll-event", &ao_rolar, &p);
  conectar(p.conteudo.visao, "load-changed", &ao_mudar_carga, &p);
}

}  // namespace norva::gtk
