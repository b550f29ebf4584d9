// Download names: what a hostile or odd suggested name becomes, and the choice of a free one.
#include "navegacao/nome_livre.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace norva {
namespace {

struct caso_de_nome {
  const char* nome;
  std::string sugerido;
  std::string esperado;
};

const caso_de_nome casos_de_nome[] = {
    {"comum", "relatorio.pdf", "relatorio.pdf"},
    {"acentos", "relatório de março.pdf", "relatório de março.pdf"},
    {"subida_de_pasta", "../../.bashrc", "bashrc"},
    {"caminho_absoluto", "/etc/passwd", "passwd"},
    {"barra_invertida", "C:\\Users\\x\\nota.txt", "nota.txt"},
    {"termina_em_barra", "pasta/", "download"},
    {"oculto", ".profile", "profile"},
    {"so_pontos", "..", "download"},
    {"vazio", "", "download"},
    {"so_espacos", "   ", "download"},
    {"espacos_e_ponto_no_inicio", "  . x.txt ", "x.txt"},
    {"controles", std::string{"a\nb\tc\x7f\0d.txt", 12}, "abcd.txt"},
    {"nul_antes_da_extensao", std::string{"a.exe\0.pdf", 10}, "a.exe.pdf"},
};

TEST(NomeLivre, NomeSeguro) {
  for (const auto& c : casos_de_nome) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(nome_seguro(c.sugerido), c.esperado);
  }
}

TEST(NomeLivre, NomeLongoCabeNoLimiteSemPartirCaractereEGuardaAExtensao) {
  std::string longo;
  for (int i = 0; i < 150; ++i) {
    longo += "é";  // two bytes each
  }
  const std::string nome = nome_seguro(longo + ".pdf");
  EXPECT_LE(nome.size(), 200u);
  EXPECT_EQ(nome.substr(nome.size() - 4), ".pdf");
  const std::string base = nome.substr(0, nome.size() - 4);
  EXPECT_EQ(base.size() % 2, 0u) << "a two-byte character was cut in half";
  EXPECT_EQ(nome_seguro(std::string(300, 'a')).size(), 200u);
}

struct caso_numerado {
  const char* nome;
  const char* base;
  int numero;
  const char* esperado;
};

constexpr caso_numerado casos_numerados[] = {
    {"primeiro_sem_numero", "relatorio.pdf", 0, "relatorio.pdf"},
    {"segundo", "relatorio.pdf", 1, "relatorio (1).pdf"},
    {"terceiro", "relatorio.pdf", 2, "relatorio (2).pdf"},
    {"sem_extensao", "LEIAME", 1, "LEIAME (1)"},
    {"extensao_dupla_numera_antes_da_ultima", "dados.tar.gz", 1, "dados.tar (1).gz"},
    {"ponto_no_inicio_nao_e_extensao", ".x", 3, ".x (3)"},
};

TEST(NomeLivre, NomeNumerado) {
  for (const auto& c : casos_numerados) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(nome_numerado(c.base, c.numero), c.esperado);
  }
}

// A folder of taken names; `criar` records every name tried.
struct pasta_falsa {
  std::set<std::string> ocupados;
  std::string recusado;
  std::vector<std::string> tentados;

  tentativa_de_criar criar(const std::string& nome) {
    tentados.push_back(nome);
    if (nome == recusado) {
      return tentativa_de_criar::falhou;
    }
    return ocupados.insert(nome).second ? tentativa_de_criar::criado
                                        : tentativa_de_criar::ja_existe;
  }
  auto criador() {
    return [this](const std::string& nome) { return criar(nome); };
  }
};

TEST(NomeLivre, CriarComNomeLivreNuncaReusaUmNome) {
  pasta_falsa pasta;
  EXPECT_EQ(criar_com_nome_livre("relatorio.pdf", pasta.criador()), "relatorio.pdf");
  EXPECT_EQ(criar_com_nome_livre("relatorio.pdf", pasta.criador()), "relatorio (1).pdf");
  EXPECT_EQ(criar_com_nome_livre("relatorio.pdf", pasta.criador()), "relatorio (2).pdf");
  // A gap left by a deleted file is filled first.
  pasta.ocupados.erase("relatorio (1).pdf");
  EXPECT_EQ(criar_com_nome_livre("relatorio.pdf", pasta.criador()), "relatorio (1).pdf");
}

TEST(NomeLivre, CriarComNomeLivreParaNumErroOuQuandoTudoEstaOcupado) {
  pasta_falsa sem_permissao;
  sem_permissao.recusado = "a.txt";
  EXPECT_EQ(criar_com_nome_livre("a.txt", sem_permissao.criador()), std::nullopt);
  EXPECT_EQ(sem_permissao.tentados.size(), 1u) << "a failure other than a taken name is final";

  pasta_falsa cheia;
  cheia.ocupados = {"a.txt", "a (1).txt", "a (2).txt"};
  EXPECT_EQ(criar_com_nome_livre("a.txt", cheia.criador(), 3), std::nullopt);
  EXPECT_EQ(cheia.tentados.size(), 3u);
}

}  // namespace
}  // namespace norva
