// The seam's callables: each translates one effect the rules ask for into GTK or WebKit calls.
#include "plataforma/gtk/sistema.h"

#include <gdk/gdkx.h>

#include <cmath>
#include <cstdlib>

#include "nucleo.h"
#include "plataforma/gtk/geometria.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/janela_avulsa.h"
#include "plataforma/gtk/janela_principal.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/ponte_gtk.h"
#include "plataforma/gtk/recipiente.h"

namespace norva::gtk {

acompanhamento_de_visao& acompanhamento(programa& p, visao v) {
  return v == visao::barra_de_titulo ? p.barra : p.conteudo;
}

namespace {

WebKitWebView* visao_de(programa& p, visao v) { return acompanhamento(p, v).visao; }

void ligar_visoes(programa& p, plataforma& s) {
  s.tem_visao = [&p](visao v) { return visao_de(p, v) != nullptr; };
  s.navegar = [&p](visao v, std::string_view endereco) -> feito {
    WebKitWebView* w = visao_de(p, v);
    if (w == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    webkit_web_view_load_uri(w, std::string{endereco}.c_str());
    return sucesso();
  };
  s.executar_script = [&p](visao v, std::string_view script) -> feito {
    WebKitWebView* w = visao_de(p, v);
    if (w == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    executar_em(w, script);
    return sucesso();
  };
  s.executar_script_isolado = [&p](visao v, std::string_view script) -> feito {
    WebKitWebView* w = visao_de(p, v);
    if (w == nullptr) {
      return falha{std::string{textos::webview_ausente}};
    }
    executar_em(w, script, nome_do_mundo_isolado);
    return sucesso();
  };
  s.mover_visao = [&p](visao v, double x, double y) {
    if (WebKitWebView* w = visao_de(p, v); w != nullptr && p.recipiente != nullptr) {
      posicionar_filho(p.recipiente, GTK_WIDGET(w), static_cast<int>(std::lround(x)),
                       static_cast<int>(std::lround(y)));
    }
  };
  s.redimensionar_visao = [&p](visao v, double largura, double altura) {
    if (WebKitWebView* w = visao_de(p, v); w != nullptr && p.recipiente != nullptr) {
      dimensionar_filho(p.recipiente, GTK_WIDGET(w), static_cast<int>(std::lround(largura)),
                        static_cast<int>(std::lround(altura)));
    }
  };
  s.limpar_dados_de_navegacao = [&p](visao) {
    if (p.dados != nullptr) {
      webkit_website_data_manager_clear(p.dados, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr,
                                        nullptr);
    }
  };
}

// An X server timestamp makes the window manager treat a present as the user's own request.
guint32 hora_do_servidor(GtkWindow* janela) {
  GdkWindow* nativa = gtk_widget_get_window(GTK_WIDGET(janela));
  if (nativa != nullptr && GDK_IS_X11_WINDOW(nativa)) {
    return gdk_x11_get_server_time(nativa);
  }
  return GDK_CURRENT_TIME;
}

void ligar_estado_da_janela(programa& p, plataforma& s) {
  s.tem_janela = [&p] { return p.janela != nullptr; };
  s.fator_de_escala = [&p]() -> std::optional<double> {
    if (p.janela == nullptr) {
      return std::nullopt;
    }
    return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(p.janela)));
  };
  s.tamanho_interno = [&p]() -> std::optional<tamanho_fisico> {
    if (p.janela == nullptr || p.alocacao.width <= 0 || p.alocacao.height <= 0) {
      return std::nullopt;
    }
    const int escala = gtk_widget_get_scale_factor(GTK_WIDGET(p.janela));
    return tamanho_fisico{p.alocacao.width * escala, p.alocacao.height * escala};
  };
  s.esta_maximizada = [&p]() -> std::optional<bool> {
    if (p.janela == nullptr) {
      return std::nullopt;
    }
    return p.maximizada;
  };
}

void ligar_acoes_da_janela(programa& p, plataforma& s) {
  const auto com_janela = [&p](void (*acao)(GtkWindow*)) {
    return [&p, acao] {
      if (p.janela != nullptr) {
        acao(p.janela);
      }
    };
  };
  s.minimizar = com_janela(gtk_window_iconify);
  s.desminimizar = com_janela(gtk_window_deiconify);
  s.maximizar = com_janela(gtk_window_maximize);
  s.desmaximizar = com_janela(gtk_window_unmaximize);
  s.mostrar = com_janela([](GtkWindow* j) { gtk_widget_show(GTK_WIDGET(j)); });
  s.esconder = com_janela([](GtkWindow* j) { gtk_widget_hide(GTK_WIDGET(j)); });
  s.focar = com_janela([](GtkWindow* j) { gtk_window_present_with_time(j, hora_do_servidor(j)); });
  s.definir_titulo = [&p](std::string_view titulo) {
    if (p.janela != nullptr) {
      gtk_window_set_title(p.janela, std::string{titulo}.c_str());
    }
  };
  s.iniciar_arraste = [&p] {
    if (p.janela != nullptr) {
      iniciar_arraste_se_pressionado(p.janela);
    }
  };
}

feito abrir_com_o_sistema(programa& p, std::string_view endereco) {
  GdkDisplay* tela = p.janela != nullptr ? gtk_widget_get_display(GTK_WIDGET(p.janela))
                                         : gdk_display_get_default();
  GAppLaunchContext* contexto =
      tela != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(tela)) : nullptr;
  GError* erro = nullptr;
  const gboolean abriu =
      g_app_info_launch_default_for_uri(std::string{endereco}.c_str(), contexto, &erro);
  if (contexto != nullptr) {
    g_object_unref(contexto);
  }
  if (!abriu) {
    falha motivo{erro != nullptr ? erro->message : std::string{textos::nao_abriu_o_endereco}};
    g_clear_error(&erro);
    return motivo;
  }
  return sucesso();
}

void ligar_aplicacao(programa& p, plataforma& s) {
  s.transmitir = [&p](std::string_view evento, std::string_view carga_json) {
    transmitir_evento(p, evento, carga_json);
  };
  s.abrir_no_sistema = [&p](std::string_view endereco) { return abrir_com_o_sistema(p, endereco); };
  s.salvar_estado_da_janela = [&p] {
    if (p.janela != nullptr) {
      salvar_geometria(p);
    }
  };
  s.encerrar_laco = [&p](int codigo) {
    p.codigo_de_saida = codigo;
    fechar_dialogo_de_impressao(p);
    fechar_janelas_avulsas(p);
    g_application_quit(G_APPLICATION(p.aplicacao));
    return true;
  };
  s.terminar_processo = [&p](int codigo) {
    fechar_dialogo_de_impressao(p);
    fechar_janelas_avulsas(p);
    std::exit(codigo);
  };
  s.tem_bandeja = [&p] { return p.icone != nullptr && bandeja_tem_hospedeiro(p.icone); };
}

}  // namespace

plataforma criar_plataforma(programa& p) {
  plataforma s;
  s.origem_das_paginas = origem_das_paginas;
  ligar_visoes(p, s);
  ligar_estado_da_janela(p, s);
  ligar_acoes_da_janela(p, s);
  ligar_aplicacao(p, s);
  return s;
}

}  // namespace norva::gtk
