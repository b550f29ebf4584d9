// Making the handler the default in the user's mimeapps.list: written only when it is not
// the default yet, and then with everything else of the file kept.
#include "plataforma/gtk/associacoes.h"

#include <gtest/gtest.h>

#include <string>

namespace norva::gtk {
namespace {

constexpr const char* tipo = "x-scheme-handler/norva";
constexpr const char* nosso = "br.com.norva.app.url-handler.desktop";

// GLib's key files put blank lines of their own between groups and keys.
std::string sem_linhas_em_branco(const std::string& texto) {
  std::string saida;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    auto fim = texto.find('\n', inicio);
    fim = fim == std::string::npos ? texto.size() : fim + 1;
    if (fim - inicio > 1) {
      saida.append(texto, inicio, fim - inicio);
    }
    inicio = fim;
  }
  return saida;
}

struct caso {
  const char* nome;
  const char* antes;
  situacao_do_padrao situacao;
  const char* depois;  // the new file's lines, blank lines aside, when altered
};

const caso casos[] = {
    {"sem_arquivo", "", situacao_do_padrao::alterado,
     "[Default Applications]\nx-scheme-handler/norva=br.com.norva.app.url-handler.desktop\n"
     "[Added Associations]\nx-scheme-handler/norva=br.com.norva.app.url-handler.desktop;\n"},
    {"ja_e_o_padrao",
     "# meus padrões\n[Default "
     "Applications]\nx-scheme-handler/norva=br.com.norva.app.url-handler.desktop\n",
     situacao_do_padrao::ja_e_o_padrao, nullptr},
    {"ja_e_o_primeiro_da_lista",
     "[Default "
     "Applications]\nx-scheme-handler/norva=br.com.norva.app.url-handler.desktop;outro.desktop;\n",
     situacao_do_padrao::ja_e_o_padrao, nullptr},
    {"comentarios_e_outros_tipos_ficam",
     "# dotfiles: não editar à mão\n[Default Applications]\n# navegador\n"
     "x-scheme-handler/https=firefox.desktop\n\n[Added Associations]\n"
     "x-scheme-handler/norva=velho.desktop;br.com.norva.app.url-handler.desktop;\n",
     situacao_do_padrao::alterado,
     "# dotfiles: não editar à mão\n[Default Applications]\n# navegador\n"
     "x-scheme-handler/https=firefox.desktop\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop\n[Added Associations]\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop;velho.desktop;\n"},
    {"outro_padrao_e_removido",
     "[Default Applications]\nx-scheme-handler/norva=outro.desktop\n\n[Removed Associations]\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop;\ntext/plain=vi.desktop;\n",
     situacao_do_padrao::alterado,
     "[Default Applications]\nx-scheme-handler/norva=br.com.norva.app.url-handler.desktop\n"
     "[Removed Associations]\ntext/plain=vi.desktop;\n[Added Associations]\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop;\n"},
    // GIO would start from an empty file and drop everything the user had.
    {"nao_e_arquivo_de_chaves", "isto não é\num arquivo de chaves\n", situacao_do_padrao::ilegivel,
     nullptr},
    {"valor_que_nao_e_utf8_fica", "[Default Applications]\ntext/plain=\xFF.desktop\n",
     situacao_do_padrao::alterado,
     "[Default Applications]\ntext/plain=\xFF.desktop\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop\n[Added Associations]\n"
     "x-scheme-handler/norva=br.com.norva.app.url-handler.desktop;\n"},
};

TEST(Associacoes, DefinePadraoSoQuandoDifere) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto padrao = definir_padrao(c.antes, tipo, nosso);
    EXPECT_EQ(padrao.situacao, c.situacao);
    if (c.depois != nullptr) {
      EXPECT_EQ(sem_linhas_em_branco(padrao.texto), c.depois);
      // Written once, it is the default from then on.
      EXPECT_EQ(definir_padrao(padrao.texto, tipo, nosso).situacao,
                situacao_do_padrao::ja_e_o_padrao);
    }
  }
}

}  // namespace
}  // namespace norva::gtk
