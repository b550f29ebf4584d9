// Zooms the content view in browser steps and re-applies each host's level on its pages.
#include "plataforma/gtk/zoom.h"

#include <optional>
#include <string>

#include "nucleo.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

void aplicar_passo(programa& p, passo_de_zoom passo) {
  WebKitWebView* visao = p.conteudo.visao;
  webkit_web_view_set_zoom_level(
      visao, ao_pedir_zoom(*p.regras, passo, webkit_web_view_get_zoom_level(visao)));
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

}  // namespace

bool teclar_zoom(programa& p, const GdkEventKey& tecla) {
  const auto passo = passo_da_tecla(tecla);
  if (!passo || p.conteudo.visao == nullptr || !p.regras) {
    return false;
  }
  aplicar_passo(p, *passo);
  return true;
}

gboolean ao_rolar(GtkWidget*, GdkEventScroll* rolagem, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!so_ctrl(rolagem->state) || p.conteudo.visao == nullptr || !p.regras) {
    return FALSE;
  }
  protegido("scroll-event", [&p, rolagem] {
    if (rolagem->direction == GDK_SCROLL_UP) {
      aplicar_passo(p, passo_de_zoom::aumentar);
    } else if (rolagem->direction == GDK_SCROLL_DOWN) {
      aplicar_passo(p, passo_de_zoom::diminuir);
    } else if (rolagem->direction == GDK_SCROLL_SMOOTH) {
      if (const auto passo = ao_rolar_com_ctrl(*p.regras, rolagem->delta_y)) {
        aplicar_passo(p, *passo);
      }
    }
  });
  // With Ctrl held the wheel zooms and never scrolls the page.
  return TRUE;
}

}  // namespace norva::gtk
