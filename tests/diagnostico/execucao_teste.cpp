// The self-check's run behind the core: what the report takes from the core and from the
// platform's facts, what it leaves out before the core exists, and when it is due.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nucleo.h"

namespace norva {
namespace {

const origem_embutida paginas{"norva-app"};

struct escrita {
  std::string caminho;
  std::string texto;
};

// The platform's facts, with a writer that keeps what it was given.
fatos_da_plataforma fatos(std::vector<escrita>& escritas, bool gravou = true) {
  fatos_da_plataforma f;
  f.caminho_do_programa = "/opt/norva/norva";
  f.sistema = "Debian 12";
  f.motor = "WebKitGTK 2.44.0";
  f.pasta_de_dados = "/home/ana/.local/share/norva";
  f.verificacoes = {{"monitor", true, "96 dpi (escala 1)"}};
  f.arquivo = "/tmp/norva-diagnostico-1.txt";
  f.gravar = [&escritas, gravou](const std::string& caminho, std::string_view texto) -> feito {
    escritas.push_back({caminho, std::string{texto}});
    if (!gravou) {
      return falha{"disco cheio"};
    }
    return sucesso();
  };
  return f;
}

bool contem(const std::string& texto, std::string_view trecho) {
  return texto.find(trecho) != std::string::npos;
}

ponteiro_de_nucleo nucleo_de_teste(std::string hub) {
  return criar_nucleo(
      std::move(hub), [] { return std::optional<std::string>{"t"}; }, partida_das_visoes::juntas);
}

// What the report holds of the core and of the platform, before the core exists and after.
TEST(ExecucaoDoDiagnostico, RelatorioComESemNucleo) {
  struct caso {
    const char* nome;
    bool com_nucleo;
    bool programa_conhecido;
    std::vector<std::string_view> presentes;
    std::vector<std::string_view> ausentes;
  };
  const std::vector<caso> casos{
      {"com o núcleo",
       true,
       true,
       {"Programa: Norva ", " (/opt/norva/norva)\n", "Sistema: Debian 12\n",
        "Motor: WebKitGTK 2.44.0\n", "Pasta de dados: /home/ana/.local/share/norva\n",
        "Hub: https://hub.norva.com.br\n", "Fonte do endereço do hub: ",
        "  ok      monitor: 96 dpi (escala 1)\n", "Política de navegação"},
       {"Hub: https://ana:segredo"}},
      {"antes do núcleo",
       false,
       true,
       {" (/opt/norva/norva)\n", "Motor: WebKitGTK 2.44.0\n"},
       {"Hub: ", "Fonte do endereço do hub", "monitor", "Política de navegação"}},
      {"programa desconhecido",
       false,
       false,
       {"Sistema: Debian 12\n", "Pasta de dados: /home/ana/.local/share/norva\n"},
       {"(/opt/norva/norva)", "Motor: "}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto n = nucleo_de_teste("https://ana:segredo@hub.norva.com.br");
    ASSERT_NE(n, nullptr);
    auto d = iniciar_diagnostico(paginas, {});
    if (c.com_nucleo) {
      diagnostico_ao_criar_nucleo(*d, *n);
    }
    std::vector<escrita> escritas;
    auto f = fatos(escritas);
    if (!c.programa_conhecido) {
      f.caminho_do_programa.reset();
      f.motor.reset();
    }
    const auto s = concluir_diagnostico(*d, f);
    for (const auto trecho : c.presentes) {
      EXPECT_TRUE(contem(s.texto, trecho)) << trecho << "\n" << s.texto;
    }
    for (const auto trecho : c.ausentes) {
      EXPECT_FALSE(contem(s.texto, trecho)) << trecho << "\n" << s.texto;
    }
    ASSERT_EQ(escritas.size(), 1U);
    EXPECT_EQ(escritas[0].caminho, "/tmp/norva-diagnostico-1.txt");
    EXPECT_TRUE(contem(s.texto, escritas[0].texto));
    // Nothing of the start came: the steps and the checks waited for are failed.
    EXPECT_EQ(s.codigo, 1);
  }
}

// The steps the layer names must all come; one that ends start-up makes the report due at once.
TEST(ExecucaoDoDiagnostico, QuandoORelatorioEhDevido) {
  const auto n = nucleo_de_teste("https://hub.norva.com.br");
  ASSERT_NE(n, nullptr);
  auto d =
      iniciar_diagnostico(paginas, {"janela principal mostrada", etapa_da_visao(visao::conteudo)});
  diagnostico_ao_criar_nucleo(*d, *n);
  diagnostico_ao_passar_etapa(*d, "janela principal mostrada");
  diagnostico_ao_passar_etapa(*d, etapa_da_visao(visao::conteudo));
  // The start page and the hub have not come yet.
  EXPECT_FALSE(diagnostico_ao_passar_intervalo(*d));
  diagnostico_ao_interromper(*d, "visões", "o runtime não abriu");
  EXPECT_TRUE(diagnostico_ao_passar_intervalo(*d));

  std::vector<escrita> escritas;
  const auto s = concluir_diagnostico(*d, fatos(escritas));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(contem(s.texto, "janela principal mostrada\n")) << s.texto;
  EXPECT_TRUE(contem(s.texto, "visão content criada\n")) << s.texto;
  EXPECT_TRUE(contem(s.texto, "visões: o runtime não abriu")) << s.texto;
}

// A bridge call from a page the core never committed is no round trip of the start page.
TEST(ExecucaoDoDiagnostico, ChamadaSemPaginaConfirmadaNaoEhAIdaEVolta) {
  const auto n = nucleo_de_teste("https://hub.norva.com.br");
  ASSERT_NE(n, nullptr);
  auto d = iniciar_diagnostico(paginas, {});
  diagnostico_ao_criar_nucleo(*d, *n);
  diagnostico_ao_atender_ponte(*d, visao::conteudo, "abrir_hub", true);
  std::vector<escrita> escritas;
  const auto s = concluir_diagnostico(*d, fatos(escritas));
  EXPECT_FALSE(contem(s.texto, "abrir_hub chegou da página inicial")) << s.texto;
  EXPECT_EQ(s.codigo, 1);
}

// Another Norva runs: the report says so, with the machine's facts, and fails; a file that
// cannot be written still gives the whole text.
TEST(ExecucaoDoDiagnostico, RecusaComOutraInstanciaAberta) {
  for (const bool gravou : {true, false}) {
    SCOPED_TRACE(gravou);
    std::vector<escrita> escritas;
    const auto s = recusar_diagnostico(fatos(escritas, gravou));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(contem(s.texto, "instância única: outro Norva já está aberto nesta sessão"))
        << s.texto;
    EXPECT_TRUE(contem(s.texto, "Sistema: Debian 12\n")) << s.texto;
    EXPECT_FALSE(contem(s.texto, "monitor")) << s.texto;
    EXPECT_EQ(contem(s.texto, "disco cheio"), !gravou) << s.texto;
    ASSERT_EQ(escritas.size(), 1U);
  }
}

}  // namespace
}  // namespace norva
