// The tray icon as a StatusNotifierItem on the session bus, registered with every watcher.
#include "plataforma/gtk/bandeja_sni.h"

#include "plataforma/gtk/paginas_embutidas.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "nucleo.h"
#include "plataforma/gtk/dbusmenu.h"

namespace norva::gtk {

struct bandeja {
  nucleo* app = nullptr;
  GDBusConnection* conexao = nullptr;
  std::string nome_no_barramento;
  menu_dbus* menu = nullptr;
  guint registro = 0;
  guint observacao = 0;
  guint sinal_do_observador = 0;
  GCancellable* consultas = nullptr;
  // a(iiay), rendered when a host first asks, off the start-up path, then kept.
  GVariant* icones = nullptr;
  // The watcher accepted the item: only then can its host show the icon.
  bool registrado = false;
  bool tem_hospedeiro = false;
};

namespace {

constexpr const char* caminho_do_item = "/StatusNotifierItem";
constexpr const char* nome_do_observador = "org.kde.StatusNotifierWatcher";
constexpr const char* caminho_do_observador = "/StatusNotifierWatcher";
constexpr int tamanhos_do_icone[] = {16, 22, 32, 48, 64};

constexpr const char* xml_do_item = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
 </interface>
</node>)xml";

// One pixmap: width, height and ARGB32 pixels in network byte order, not premultiplied.
GVariant* pixmap(GdkPixbuf* imagem) {
  g_autoptr(GdkPixbuf) rgba = gdk_pixbuf_add_alpha(imagem, FALSE, 0, 0, 0);
  const int largura = gdk_pixbuf_get_width(rgba);
  const int altura = gdk_pixbuf_get_height(rgba);
  const int passo = gdk_pixbuf_get_rowstride(rgba);
  const guint8* origem = gdk_pixbuf_read_pixels(rgba);
  const auto total = static_cast<gsize>(largura) * static_cast<gsize>(altura) * 4;
  auto* argb = static_cast<guint8*>(g_malloc(total));
  for (int y = 0; y < altura; ++y) {
    const guint8* linha = origem + static_cast<std::ptrdiff_t>(y) * passo;
    guint8* destino = argb + static_cast<std::ptrdiff_t>(y) * largura * 4;
    for (int x = 0; x < largura; ++x, linha += 4, destino += 4) {
      destino[0] = linha[3];
      destino[1] = linha[0];
      destino[2] = linha[1];
      destino[3] = linha[2];
    }
  }
  GVariant* bytes = g_variant_new_from_data(G_VARIANT_TYPE("ay"), argb, total, TRUE, g_free, argb);
  return g_variant_new("(ii@ay)", largura, altura, bytes);
}

// The brand tile at the sizes hosts ask for most; none when the tile cannot be rendered,
// since the icon shows without an image too.
GVariant* icones_da_marca() {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
  for (const int lado : tamanhos_do_icone) {
    g_autoptr(GdkPixbuf) imagem =
        gdk_pixbuf_new_from_resource_at_scale(recurso_da_marca, lado, lado, TRUE, nullptr);
    if (imagem != nullptr) g_variant_builder_add_value(&b, pixmap(imagem));
  }
  return g_variant_ref_sink(g_variant_builder_end(&b));
}

GVariant* sem_icones() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

GVariant* ao_ler_propriedade(GDBusConnection*, const char*, const char*, const char*,
                             const char* nome, GError**, gpointer dados) noexcept {
  auto& b = *static_cast<bandeja*>(dados);
  const std::string_view p{nome};
  const std::string dica{dica_da_bandeja};
  if (p == "Category") return g_variant_new_string("ApplicationStatus");
  if (p == "Id") return g_variant_new_string(std::string{id_da_bandeja}.c_str());
  if (p == "Title") return g_variant_new_string(dica.c_str());
  if (p == "Status") return g_variant_new_string("Active");
  if (p == "WindowId") return g_variant_new_int32(0);
  if (p == "IconPixmap") {
    if (b.icones == nullptr) b.icones = icones_da_marca();
    return g_variant_ref(b.icones);
  }
  if (p == "OverlayIconPixmap" || p == "AttentionIconPixmap") return sem_icones();
  if (p == "IconThemePath" || p == "IconName" || p == "OverlayIconName" ||
      p == "AttentionIconName" || p == "AttentionMovieName") {
    return g_variant_new_string("");
  }
  if (p == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", sem_icones(), dica.c_str(), "");
  // False: a left click is an activation, and the menu is for the right button.
  if (p == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (p == "Menu") return g_variant_new_object_path(caminho_do_menu);
  return nullptr;
}

// Only Activate (the left click) acts; the host opens the menu itself on a right click.
void ao_chamar_metodo(GDBusConnection*, const char*, const char*, const char*, const char* metodo,
                      GVariant*, GDBusMethodInvocation* chamada, gpointer dados) noexcept {
  const auto& b = *static_cast<const bandeja*>(dados);
  g_dbus_method_invocation_return_value(chamada, nullptr);
  if (g_strcmp0(metodo, "Activate") == 0) norva::ao_clicar_na_bandeja(*b.app);
}

// A watcher that answers but lacks the property still shows its items; one that has gone, or a
// broken connection, shows nothing.
bool respondeu_sem_a_propriedade(const GError* erro) {
  if (!g_dbus_error_is_remote_error(erro)) return false;
  g_autofree char* nome = g_dbus_error_get_remote_error(erro);
  return g_strcmp0(nome, "org.freedesktop.DBus.Error.ServiceUnknown") != 0 &&
         g_strcmp0(nome, "org.freedesktop.DBus.Error.NameHasNoOwner") != 0 &&
         g_strcmp0(nome, "org.freedesktop.DBus.Error.NoReply") != 0;
}

void ao_ler_hospedeiro(GObject* origem, GAsyncResult* resultado, gpointer dados) noexcept {
  g_autoptr(GError) erro = nullptr;
  g_autoptr(GVariant) resposta =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(origem), resultado, &erro);
  if (g_error_matches(erro, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto& b = *static_cast<bandeja*>(dados);
  if (resposta == nullptr) {
    b.tem_hospedeiro = respondeu_sem_a_propriedade(erro);
    return;
  }
  g_autoptr(GVariant) valor = nullptr;
  g_variant_get(resposta, "(v)", &valor);
  b.tem_hospedeiro =
      !g_variant_is_of_type(valor, G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(valor);
}

void consultar_hospedeiro(bandeja& b) {
  g_dbus_connection_call(
      b.conexao, nome_do_observador, caminho_do_observador, "org.freedesktop.DBus.Properties",
      "Get", g_variant_new("(ss)", nome_do_observador, "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, b.consultas, ao_ler_hospedeiro, &b);
}

// A host coming or going, or the property changing: read it again rather than trust the signal.
void ao_sinal_do_observador(GDBusConnection*, const char*, const char*, const char*, const char*,
                            GVariant*, gpointer dados) noexcept {
  consultar_hospedeiro(*static_cast<bandeja*>(dados));
}

// A watcher that refuses the item, or fails to answer, leaves it unseen: there is nothing else
// to try, and a closed window must not be hidden where no icon can bring it back.
void ao_registrar(GObject* origem, GAsyncResult* resultado, gpointer dados) noexcept {
  g_autoptr(GError) erro = nullptr;
  g_autoptr(GVariant) resposta =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(origem), resultado, &erro);
  if (g_error_matches(erro, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  static_cast<bandeja*>(dados)->registrado = resposta != nullptr;
}

void ao_aparecer_observador(GDBusConnection* conexao, const char*, const char*,
                            gpointer dados) noexcept {
  auto& b = *static_cast<bandeja*>(dados);
  b.registrado = false;
  g_dbus_connection_call(conexao, nome_do_observador, caminho_do_observador, nome_do_observador,
                         "RegisterStatusNotifierItem",
                         g_variant_new("(s)", b.nome_no_barramento.c_str()), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, b.consultas, ao_registrar, &b);
  consultar_hospedeiro(b);
}

void ao_sumir_observador(GDBusConnection*, const char*, gpointer dados) noexcept {
  auto& b = *static_cast<bandeja*>(dados);
  b.registrado = false;
  b.tem_hospedeiro = false;
}

bool tomar_nome(bandeja& b, GError** erro) {
  b.nome_no_barramento = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  g_autoptr(GVariant) resposta = g_dbus_connection_call_sync(
      b.conexao, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", b.nome_no_barramento.c_str(), 4U /* do not queue */),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, erro);
  if (resposta == nullptr) return false;
  guint32 codigo = 0;
  g_variant_get(resposta, "(u)", &codigo);
  if (codigo == 1 /* primary owner */) return true;
  g_set_error(erro, G_DBUS_ERROR, G_DBUS_ERROR_ADDRESS_IN_USE, "O nome %s já está em uso",
              b.nome_no_barramento.c_str());
  return false;
}

bool exportar_item(bandeja& b, GError** erro) {
  g_autoptr(GDBusNodeInfo) no = g_dbus_node_info_new_for_xml(xml_do_item, erro);
  if (no == nullptr) return false;
  static const GDBusInterfaceVTable tabela = {ao_chamar_metodo, ao_ler_propriedade, nullptr, {}};
  b.registro = g_dbus_connection_register_object(b.conexao, caminho_do_item, no->interfaces[0],
                                                 &tabela, &b, nullptr, erro);
  return b.registro != 0;
}

// Called once the item and its name exist, so a watcher found now can register it at once.
void observar_observador(bandeja& b) {
  b.sinal_do_observador = g_dbus_connection_signal_subscribe(
      b.conexao, nome_do_observador, nullptr, nullptr, caminho_do_observador, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, ao_sinal_do_observador, &b, nullptr);
  b.observacao =
      g_bus_watch_name_on_connection(b.conexao, nome_do_observador, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                     ao_aparecer_observador, ao_sumir_observador, &b, nullptr);
}

}  // namespace

bandeja* criar_bandeja(nucleo& app, GError** erro) {
  auto* b = new bandeja;
  b->app = &app;
  b->consultas = g_cancellable_new();
  b->conexao = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, erro);
  if (b->conexao == nullptr || !exportar_item(*b, erro) ||
      (b->menu = exportar_menu(b->conexao, app, erro)) == nullptr || !tomar_nome(*b, erro)) {
    destruir_bandeja(b);
    return nullptr;
  }
  observar_observador(*b);
  return b;
}

bool bandeja_tem_hospedeiro(const bandeja* b) {
  return b != nullptr && b->registrado && b->tem_hospedeiro;
}

void destruir_bandeja(bandeja* b) {
  if (b == nullptr) return;
  g_cancellable_cancel(b->consultas);
  if (b->observacao != 0) g_bus_unwatch_name(b->observacao);
  if (b->conexao != nullptr) {
    if (b->sinal_do_observador != 0) {
      g_dbus_connection_signal_unsubscribe(b->conexao, b->sinal_do_observador);
    }
    if (b->registro != 0) g_dbus_connection_unregister_object(b->conexao, b->registro);
    retirar_menu(b->menu);
    // Replies already queued (the one to "Sair" among them) still reach their callers.
    g_dbus_connection_flush_sync(b->conexao, nullptr, nullptr);
    g_object_unref(b->conexao);
  }
  g_object_unref(b->consultas);
  if (b->icones != nullptr) g_variant_unref(b->icones);
  delete b;
}

}  // namespace norva::gtk
