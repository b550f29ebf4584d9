// The order in which the hub address's sources are tried, and the default choice.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hub_url.h"
#include "pasta_temporaria.h"

namespace norva {
namespace {

using teste::pasta_temporaria;

// Four config.json locations under one temporary folder, an environment held in a map, and
// network steps that answer as told and record that they were asked.
struct maquina {
  pasta_temporaria raiz;
  std::map<std::string, std::string, std::less<>> ambiente;
  bool nome_resolve = false;
  bool hub_local_escuta = false;
  std::vector<std::string> rede;

  fontes_do_hub fontes() {
    fontes_do_hub f;
    f.ambiente = [this](std::string_view nome) -> std::optional<std::string> {
      const auto achado = ambiente.find(nome);
      return achado == ambiente.end() ? std::nullopt : std::optional{achado->second};
    };
    f.ler_arquivo = teste::ler_arquivo_comum;
    f.pasta_do_usuario = raiz.caminho / "usuario";
    f.pasta_do_programa = raiz.caminho / "programa";
    f.pasta_de_trabalho = raiz.caminho / "pai" / "trabalho";
    f.resolver_host_de_producao = [this] {
      rede.emplace_back("nome");
      return nome_resolve;
    };
    f.sondar_hub_local = [this](int porta) {
      rede.push_back("sonda " + std::to_string(porta));
      return hub_local_escuta;
    };
    return f;
  }

  void configurar(const char* onde, std::string_view hub) {
    raiz.escrever(std::filesystem::path{onde} / "config.json",
                  std::string{R"({"hub_url": ")"} + std::string{hub} + "\"}");
  }
};

constexpr const char* locais[] = {"usuario/Norva", "programa", "pai/trabalho", "pai"};

TEST(ResolverHubUrl, VariavelEDepoisArquivosNaOrdem) {
  struct caso {
    const char* nome;
    std::optional<std::string> variavel;
    bool arquivos[4];  // usuario, programa, trabalho, pai
    std::string esperado;
  };
  const caso casos[] = {
      {"variavel_vence_todos",
       "  http://127.0.0.1:8796///  ",
       {true, true, true, true},
       "http://127.0.0.1:8796"},
      {"usuario_vence_programa", std::nullopt, {true, true, true, true}, "https://usuario.exemplo"},
      {"programa_vence_trabalho",
       std::nullopt,
       {false, true, true, true},
       "https://programa.exemplo"},
      {"trabalho_vence_pai", std::nullopt, {false, false, true, true}, "https://trabalho.exemplo"},
      {"pai_por_ultimo", std::nullopt, {false, false, false, true}, "https://pai.exemplo"},
      {"variavel_recusada_passa_adiante",
       "http://hub.norva.com.br",
       {false, true, false, false},
       "https://programa.exemplo"},
      {"variavel_vazia_passa_adiante", "", {false, false, true, false}, "https://trabalho.exemplo"},
      {"variavel_com_ponto_final_passa_adiante",
       "https://hub.norva.com.br.",
       {true, false, false, false},
       "https://usuario.exemplo"},
      {"variavel_nao_unicode_passa_adiante",
       "https://a.exemplo/\xFF",
       {false, false, false, true},
       "https://pai.exemplo"},
  };
  const char* hubs[] = {"https://usuario.exemplo", "https://programa.exemplo",
                        "https://trabalho.exemplo", "https://pai.exemplo"};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    maquina m;
    if (c.variavel) {
      m.ambiente["NORVA_HUB_URL"] = *c.variavel;
    }
    for (int i = 0; i < 4; ++i) {
      if (c.arquivos[i]) {
        m.configurar(locais[i], hubs[i]);
      }
    }
    m.hub_local_escuta = true;
    EXPECT_EQ(resolver_hub_url(m.fontes()), c.esperado);
    EXPECT_TRUE(m.rede.empty()) << "a configured address needs no network";
  }
}

// The self-check shows where the address came from: the variable, the file that was read (not
// one that was skipped), or which default applied.
TEST(ResolverHubUrl, FonteDaEscolha) {
  struct caso {
    const char* nome;
    bool variavel;
    int arquivo;  // index into locais, or -1
    bool nome_resolve;
    bool hub_local_escuta;
    std::string fonte;  // relative to the machine's root for a file
  };
  const caso casos[] = {
      {"variavel", true, 0, false, false, "NORVA_HUB_URL"},
      {"arquivo_do_usuario", false, 0, false, false, "usuario/Norva/config.json"},
      {"arquivo_do_pai", false, 3, false, false, "pai/config.json"},
      {"nome_resolvido", false, -1, true, true, "padrão: o nome do hub de produção resolveu"},
      {"hub_local", false, -1, false, true, "padrão: o hub local respondeu"},
      {"nenhum", false, -1, false, false, "padrão: nenhum hub encontrado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    maquina m;
    if (c.variavel) {
      m.ambiente["NORVA_HUB_URL"] = "https://variavel.exemplo";
    }
    if (c.arquivo >= 0) {
      m.configurar(locais[c.arquivo], "https://arquivo.exemplo");
    }
    // A file that is skipped is never named.
    m.raiz.escrever("programa/config.json", R"({"hub_url": null})");
    m.nome_resolve = c.nome_resolve;
    m.hub_local_escuta = c.hub_local_escuta;
    const auto escolhido = escolher_hub_url(m.fontes());
    EXPECT_EQ(escolhido.endereco, resolver_hub_url(m.fontes()));
    const bool eh_arquivo = !c.variavel && c.arquivo >= 0;
    const auto arquivo = (m.raiz.caminho / std::filesystem::path{c.fonte}).make_preferred();
    EXPECT_EQ(escolhido.fonte, eh_arquivo ? arquivo.string() : c.fonte);
  }
}

TEST(ResolverHubUrl, ArquivoInutilizavelPassaAoProximoLocal) {
  maquina m;
  m.raiz.escrever("usuario/Norva/config.json", "\xEF\xBB\xBF{\"hub_url\": \"https://a.exemplo\"}");
  m.raiz.escrever("programa/config.json", R"({"hub_url": null})");
  m.raiz.escrever("pai/trabalho/config.json", R"({"hub_url": "https://a", "hubUrl": "https://b"})");
  m.configurar("pai", "https://pai.exemplo/");
  EXPECT_EQ(resolver_hub_url(m.fontes()), "https://pai.exemplo");
}

TEST(ResolverHubUrl, FonteQueNaoPodeSerLidaEhPulada) {
  maquina m;
  m.configurar("pai", "https://pai.exemplo");
  auto f = m.fontes();
  f.ambiente = nullptr;
  f.pasta_do_usuario.reset();
  f.pasta_do_programa.reset();
  EXPECT_EQ(resolver_hub_url(f), "https://pai.exemplo");

  f.pasta_de_trabalho.reset();  // and with it its parent
  EXPECT_EQ(resolver_hub_url(f), "https://hub.norva.com.br");
}

TEST(ResolverHubUrl, EscolhaPadraoSemCandidato) {
  struct caso {
    const char* nome;
    bool nome_resolve;
    bool hub_local_escuta;
    std::string esperado;
    std::vector<std::string> rede;
  };
  const caso casos[] = {
      {"nome_resolve_vence_hub_local", true, true, "https://hub.norva.com.br", {"nome"}},
      {"sem_nome_com_hub_local", false, true, "http://127.0.0.1:8796", {"nome", "sonda 8796"}},
      {"sem_nome_sem_hub_local", false, false, "https://hub.norva.com.br", {"nome", "sonda 8796"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    maquina m;
    m.nome_resolve = c.nome_resolve;
    m.hub_local_escuta = c.hub_local_escuta;
    EXPECT_EQ(resolver_hub_url(m.fontes()), c.esperado);
    EXPECT_EQ(m.rede, c.rede);
  }
}

TEST(ResolverHubUrl, PortaDaSondaVemDasFontes) {
  maquina m;
  m.hub_local_escuta = true;
  auto f = m.fontes();
  f.porta_do_hub_local = 18796;
  EXPECT_EQ(resolver_hub_url(f), "http://127.0.0.1:18796");
  EXPECT_EQ(m.rede, (std::vector<std::string>{"nome", "sonda 18796"}));
}

TEST(ResolverHubUrl, SemPassosDeRedeUsaProducao) {
  fontes_do_hub vazias;
  EXPECT_EQ(resolver_hub_url(vazias), "https://hub.norva.com.br");
}

TEST(PastaLocalDoUsuario, LocalAppDataDepoisXdgDepoisHome) {
  using mapa = std::map<std::string, std::string, std::less<>>;
  struct caso {
    const char* nome;
    mapa ambiente;
    std::optional<std::filesystem::path> esperado;
  };
  const caso casos[] = {
      {"localappdata_primeiro",
       {{"LOCALAPPDATA", "/dados/local"}, {"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}},
       "/dados/local"},
      {"xdg_depois", {{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg"},
      {"xdg_relativo_ignorado",
       {{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "/home/u"}},
       "/home/u/.config"},
      {"vazias_contam_como_ausentes",
       {{"LOCALAPPDATA", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.config"},
      {"nada", {}, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const leitor_de_ambiente ambiente = [&](std::string_view nome) -> std::optional<std::string> {
      const auto achado = c.ambiente.find(nome);
      return achado == c.ambiente.end() ? std::nullopt : std::optional{achado->second};
    };
    EXPECT_EQ(pasta_local_do_usuario(ambiente), c.esperado);
  }
}

}  // namespace
}  // namespace norva
