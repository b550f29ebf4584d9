// Exports the tray menu as a com.canonical.dbusmenu object and turns its clicks into choices.
#include "plataforma/gtk/dbusmenu.h"

#include <optional>
#include <span>
#include <string_view>

#include "nucleo.h"

namespace norva::gtk {

struct menu_dbus {
  GDBusConnection* conexao = nullptr;
  nucleo* app = nullptr;
  guint registro = 0;
};

namespace {

constexpr const char* xml_do_menu = R"xml(<node>
 <interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
   <arg type="i" name="parentId" direction="in"/>
   <arg type="i" name="recursionDepth" direction="in"/>
   <arg type="as" name="propertyNames" direction="in"/>
   <arg type="u" name="revision" direction="out"/>
   <arg type="(ia{sv}av)" name="layout" direction="out"/>
  </method>
  <method name="GetGroupProperties">
   <arg type="ai" name="ids" direction="in"/>
   <arg type="as" name="propertyNames" direction="in"/>
   <arg type="a(ia{sv})" name="properties" direction="out"/>
  </method>
  <method name="GetProperty">
   <arg type="i" name="id" direction="in"/>
   <arg type="s" name="name" direction="in"/>
   <arg type="v" name="value" direction="out"/>
  </method>
  <method name="Event">
   <arg type="i" name="id" direction="in"/>
   <arg type="s" name="eventId" direction="in"/>
   <arg type="v" name="data" direction="in"/>
   <arg type="u" name="timestamp" direction="in"/>
  </method>
  <method name="EventGroup">
   <arg type="a(isvu)" name="events" direction="in"/>
   <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <method name="AboutToShow">
   <arg type="i" name="id" direction="in"/>
   <arg type="b" name="needUpdate" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
   <arg type="ai" name="ids" direction="in"/>
   <arg type="ai" name="updatesNeeded" direction="out"/>
   <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
   <arg type="a(ia{sv})" name="updatedProps"/>
   <arg type="a(ias)" name="removedProps"/>
  </signal>
  <signal name="LayoutUpdated">
   <arg type="u" name="revision"/>
   <arg type="i" name="parent"/>
  </signal>
  <signal name="ItemActivationRequested">
   <arg type="i" name="id"/>
   <arg type="u" name="timestamp"/>
  </signal>
 </interface>
</node>)xml";

// The menu never changes, so its layout keeps its first revision.
constexpr guint32 revisao_do_layout = 1;
constexpr gint32 id_da_raiz = 0;

// Menu item ids on the bus: the root is 0, the entries follow from 1 in the rules' order.
std::optional<item_do_menu> item_por_id(gint32 id) {
  const auto itens = menu_da_bandeja();
  if (id < 1 || static_cast<std::size_t>(id) > itens.size()) return std::nullopt;
  return itens[static_cast<std::size_t>(id) - 1];
}

bool existe(gint32 id) { return id == id_da_raiz || item_por_id(id).has_value(); }

bool pedida(const char* const* nomes, const char* nome) {
  if (nomes == nullptr || nomes[0] == nullptr) return true;
  return g_strv_contains(nomes, nome);
}

void acrescentar(GVariantBuilder* b, const char* const* nomes, const char* nome, GVariant* v) {
  if (pedida(nomes, nome)) {
    g_variant_builder_add(b, "{sv}", nome, v);
  } else {
    g_variant_unref(g_variant_ref_sink(v));
  }
}

// Enabled and visible are the protocol's defaults, sent anyway for hosts that do not assume them.
GVariant* propriedades(gint32 id, const char* const* nomes) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
  if (id == id_da_raiz) {
    acrescentar(&b, nomes, "children-display", g_variant_new_string("submenu"));
  } else if (const auto item = item_por_id(id); item && item->id.empty()) {
    acrescentar(&b, nomes, "type", g_variant_new_string("separator"));
    acrescentar(&b, nomes, "visible", g_variant_new_boolean(TRUE));
  } else if (item) {
    const std::string rotulo{item->rotulo};
    acrescentar(&b, nomes, "label", g_variant_new_string(rotulo.c_str()));
    acrescentar(&b, nomes, "enabled", g_variant_new_boolean(TRUE));
    acrescentar(&b, nomes, "visible", g_variant_new_boolean(TRUE));
  }
  return g_variant_builder_end(&b);
}

// A depth of -1 asks for every level, 0 for the node alone.
GVariant* no_do_layout(gint32 id, gint32 profundidade, const char* const* nomes) {
  GVariantBuilder filhos;
  g_variant_builder_init(&filhos, G_VARIANT_TYPE("av"));
  if (id == id_da_raiz && profundidade != 0) {
    const gint32 abaixo = profundidade < 0 ? -1 : profundidade - 1;
    const auto total = static_cast<gint32>(menu_da_bandeja().size());
    for (gint32 filho = 1; filho <= total; ++filho) {
      g_variant_builder_add(&filhos, "v", no_do_layout(filho, abaixo, nomes));
    }
  }
  return g_variant_new("(i@a{sv}av)", id, propriedades(id, nomes), &filhos);
}

void recusar_id(GDBusMethodInvocation* chamada, gint32 id) {
  g_dbus_method_invocation_return_error(chamada, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                        "Item de menu desconhecido: %d", id);
}

// The protocol's only event that acts is "clicked"; hovering, opening and closing do nothing.
void tratar_evento(const menu_dbus& menu, gint32 id, const char* evento) {
  const auto item = item_por_id(id);
  if (item && !item->id.empty() && g_strcmp0(evento, "clicked") == 0) {
    norva::ao_escolher_na_bandeja(*menu.app, item->id);
  }
}

void responder_layout(GVariant* parametros, GDBusMethodInvocation* chamada) {
  gint32 pai = 0;
  gint32 profundidade = 0;
  g_autofree const char** nomes = nullptr;
  g_variant_get(parametros, "(ii^a&s)", &pai, &profundidade, &nomes);
  if (!existe(pai)) return recusar_id(chamada, pai);
  g_dbus_method_invocation_return_value(
      chamada,
      g_variant_new("(u@(ia{sv}av))", revisao_do_layout, no_do_layout(pai, profundidade, nomes)));
}

void responder_propriedades_do_grupo(GVariant* parametros, GDBusMethodInvocation* chamada) {
  g_autoptr(GVariant) ids = nullptr;
  g_autofree const char** nomes = nullptr;
  g_variant_get(parametros, "(@ai^a&s)", &ids, &nomes);
  gsize quantos = 0;
  const auto* lista = static_cast<const gint32*>(g_variant_get_fixed_array(ids, &quantos, 4));
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(ia{sv})"));
  for (const gint32 id : std::span(lista, quantos)) {
    if (existe(id)) g_variant_builder_add(&b, "(i@a{sv})", id, propriedades(id, nomes));
  }
  g_dbus_method_invocation_return_value(chamada, g_variant_new("(a(ia{sv}))", &b));
}

void responder_propriedade(GVariant* parametros, GDBusMethodInvocation* chamada) {
  gint32 id = 0;
  const char* nome = nullptr;
  g_variant_get(parametros, "(i&s)", &id, &nome);
  const char* nomes[] = {nome, nullptr};
  g_autoptr(GVariant) props = propriedades(id, nomes);
  g_autoptr(GVariant) valor = g_variant_lookup_value(props, nome, nullptr);
  if (!existe(id)) return recusar_id(chamada, id);
  if (valor == nullptr) {
    return g_dbus_method_invocation_return_error(chamada, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                 "O item %d não tem a propriedade %s", id, nome);
  }
  g_dbus_method_invocation_return_value(chamada, g_variant_new("(v)", valor));
}

// The reply goes out before the choice runs: "Sair" ends the loop.
void responder_evento(const menu_dbus& menu, GVariant* parametros, GDBusMethodInvocation* chamada) {
  gint32 id = 0;
  const char* evento = nullptr;
  g_variant_get(parametros, "(i&svu)", &id, &evento, nullptr, nullptr);
  if (!existe(id)) return recusar_id(chamada, id);
  const std::string nome_do_evento{evento};
  g_dbus_method_invocation_return_value(chamada, nullptr);
  tratar_evento(menu, id, nome_do_evento.c_str());
}

void responder_grupo_de_eventos(const menu_dbus& menu, GVariant* parametros,
                                GDBusMethodInvocation* chamada) {
  g_autoptr(GVariant) eventos = g_variant_get_child_value(parametros, 0);
  GVariantBuilder erros;
  g_variant_builder_init(&erros, G_VARIANT_TYPE("ai"));
  gsize achados = 0;
  const gsize total = g_variant_n_children(eventos);
  for (gsize i = 0; i < total; ++i) {
    gint32 id = 0;
    g_variant_get_child(eventos, i, "(i&svu)", &id, nullptr, nullptr, nullptr);
    if (existe(id)) {
      ++achados;
    } else {
      g_variant_builder_add(&erros, "i", id);
    }
  }
  if (total > 0 && achados == 0) {
    g_variant_builder_clear(&erros);
    return g_dbus_method_invocation_return_error(chamada, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                 "Nenhum dos itens de menu existe");
  }
  g_dbus_method_invocation_return_value(chamada, g_variant_new("(ai)", &erros));
  for (gsize i = 0; i < total; ++i) {
    gint32 id = 0;
    const char* evento = nullptr;
    g_variant_get_child(eventos, i, "(i&svu)", &id, &evento, nullptr, nullptr);
    tratar_evento(menu, id, evento);
  }
}

void responder_antes_de_mostrar_grupo(GVariant* parametros, GDBusMethodInvocation* chamada) {
  g_autoptr(GVariant) ids = g_variant_get_child_value(parametros, 0);
  gsize quantos = 0;
  const auto* lista = static_cast<const gint32*>(g_variant_get_fixed_array(ids, &quantos, 4));
  GVariantBuilder erros;
  g_variant_builder_init(&erros, G_VARIANT_TYPE("ai"));
  for (const gint32 id : std::span(lista, quantos)) {
    if (!existe(id)) g_variant_builder_add(&erros, "i", id);
  }
  g_dbus_method_invocation_return_value(chamada, g_variant_new("(aiai)", nullptr, &erros));
}

void ao_chamar_metodo(GDBusConnection*, const char*, const char*, const char*, const char* metodo,
                      GVariant* parametros, GDBusMethodInvocation* chamada,
                      gpointer dados) noexcept {
  const auto& menu = *static_cast<const menu_dbus*>(dados);
  const std::string_view nome{metodo};
  if (nome == "GetLayout") return responder_layout(parametros, chamada);
  if (nome == "GetGroupProperties") return responder_propriedades_do_grupo(parametros, chamada);
  if (nome == "GetProperty") return responder_propriedade(parametros, chamada);
  if (nome == "Event") return responder_evento(menu, parametros, chamada);
  if (nome == "EventGroup") return responder_grupo_de_eventos(menu, parametros, chamada);
  if (nome == "AboutToShowGroup") return responder_antes_de_mostrar_grupo(parametros, chamada);
  if (nome == "AboutToShow") {
    gint32 id = 0;
    g_variant_get(parametros, "(i)", &id);
    if (!existe(id)) return recusar_id(chamada, id);
    return g_dbus_method_invocation_return_value(chamada, g_variant_new("(b)", FALSE));
  }
  g_dbus_method_invocation_return_error(chamada, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                        "Método desconhecido: %s", metodo);
}

GVariant* ao_ler_propriedade(GDBusConnection*, const char*, const char*, const char*,
                             const char* nome, GError**, gpointer) noexcept {
  const std::string_view propriedade{nome};
  if (propriedade == "Version") return g_variant_new_uint32(3);
  if (propriedade == "TextDirection") return g_variant_new_string("ltr");
  if (propriedade == "Status") return g_variant_new_string("normal");
  if (propriedade == "IconThemePath") return g_variant_new_strv(nullptr, 0);
  return nullptr;
}

}  // namespace

menu_dbus* exportar_menu(GDBusConnection* conexao, nucleo& app, GError** erro) {
  g_autoptr(GDBusNodeInfo) no = g_dbus_node_info_new_for_xml(xml_do_menu, erro);
  if (no == nullptr) return nullptr;
  static const GDBusInterfaceVTable tabela = {ao_chamar_metodo, ao_ler_propriedade, nullptr, {}};
  auto* menu = new menu_dbus{g_object_ref(conexao), &app, 0};
  menu->registro = g_dbus_connection_register_object(conexao, caminho_do_menu, no->interfaces[0],
                                                     &tabela, menu, nullptr, erro);
  if (menu->registro == 0) {
    retirar_menu(menu);
    return nullptr;
  }
  return menu;
}

void retirar_menu(menu_dbus* menu) {
  if (menu == nullptr) return;
  if (menu->registro != 0) g_dbus_connection_unregister_object(menu->conexao, menu->registro);
  g_object_unref(menu->conexao);
  delete menu;
}

}  // namespace norva::gtk
