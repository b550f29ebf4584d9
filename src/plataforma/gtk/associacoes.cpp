// Editing the user's mimeapps.list with GLib's key files, comments and all.
#include "plataforma/gtk/associacoes.h"

#include <glib.h>

#include <string>
#include <vector>

namespace norva::gtk {

namespace {

constexpr const char* padroes = "Default Applications";
constexpr const char* adicionadas = "Added Associations";
constexpr const char* removidas = "Removed Associations";

std::vector<std::string> lista(GKeyFile* arquivo, const char* grupo, const std::string& chave) {
  std::vector<std::string> itens;
  gsize total = 0;
  gchar** valores = g_key_file_get_string_list(arquivo, grupo, chave.c_str(), &total, nullptr);
  for (gsize i = 0; i < total; ++i) {
    itens.emplace_back(valores[i]);
  }
  g_strfreev(valores);
  return itens;
}

void gravar_lista(GKeyFile* arquivo, const char* grupo, const std::string& chave,
                  const std::vector<std::string>& itens) {
  if (itens.empty()) {
    g_key_file_remove_key(arquivo, grupo, chave.c_str(), nullptr);
    return;
  }
  std::vector<const char*> ponteiros;
  ponteiros.reserve(itens.size());
  for (const auto& item : itens) {
    ponteiros.push_back(item.c_str());
  }
  g_key_file_set_string_list(arquivo, grupo, chave.c_str(), ponteiros.data(), ponteiros.size());
}

std::vector<std::string> sem(std::vector<std::string> itens, const std::string& retirado) {
  std::erase(itens, retirado);
  return itens;
}

}  // namespace

padrao_no_mimeapps definir_padrao(std::string_view texto, std::string_view tipo,
                                  std::string_view aplicativo) {
  const std::string chave{tipo};
  const std::string id{aplicativo};
  g_autoptr(GKeyFile) arquivo = g_key_file_new();
  const auto modo =
      static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  if (!texto.empty() &&
      !g_key_file_load_from_data(arquivo, texto.data(), texto.size(), modo, nullptr)) {
    return {};
  }
  const auto atuais = lista(arquivo, padroes, chave);
  if (!atuais.empty() && atuais.front() == id) {
    return {situacao_do_padrao::ja_e_o_padrao, {}};
  }
  g_key_file_set_string(arquivo, padroes, chave.c_str(), id.c_str());
  auto associadas = sem(lista(arquivo, adicionadas, chave), id);
  associadas.insert(associadas.begin(), id);
  gravar_lista(arquivo, adicionadas, chave, associadas);
  if (g_key_file_has_group(arquivo, removidas)) {
    gravar_lista(arquivo, removidas, chave, sem(lista(arquivo, removidas, chave), id));
  }
  gsize tamanho = 0;
  g_autofree gchar* novo = g_key_file_to_data(arquivo, &tamanho, nullptr);
  return {situacao_do_padrao::alterado, std::string{novo, tamanho}};
}

}  // namespace norva::gtk
