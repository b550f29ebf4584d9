// The report's text, its verdict and exit status, the file that cannot be written, and the
// fixed table of the navigation policy.
#include "diagnostico/relatorio.h"

#include <gtest/gtest.h>

#include <string>

#include "diagnostico/politica_fixa.h"

namespace norva::diagnostico {
namespace {

relatorio exemplo() {
  relatorio r;
  r.fatos = {{"Programa", "Norva 0.1.0"}, {"Sistema", "Debian 12"}};
  r.etapas = {{"contexto web criado", true, "", 12.4},
              {"página inicial carregada", true, "norva-app://norva.localhost/index.html", 1503.6}};
  r.verificacoes = {{"monitor", true, "144 dpi (escala 1)", std::nullopt}};
  r.politica = {{"mailto:a@b.c", destino::sistema, destino::sistema}};
  r.arquivo = "/tmp/norva-diagnostico-1.txt";
  return r;
}

TEST(RelatorioDoDiagnostico, TextoDeUmaExecucaoQuePassou) {
  EXPECT_EQ(formatar(exemplo()),
            "Norva — diagnóstico\n"
            "\n"
            "Programa: Norva 0.1.0\n"
            "Sistema: Debian 12\n"
            "Arquivo do relatório: /tmp/norva-diagnostico-1.txt\n"
            "\n"
            "Início (tempo desde a partida do programa)\n"
            "  ok         12 ms  contexto web criado\n"
            "  ok       1504 ms  página inicial carregada: norva-app://norva.localhost/index.html\n"
            "\n"
            "Verificações\n"
            "  ok      monitor: 144 dpi (escala 1)\n"
            "\n"
            "Política de navegação (decidida pelas regras, nada foi aberto)\n"
            "  ok      sistema   mailto:a@b.c\n"
            "\n"
            "Resultado: todas as verificações passaram\n");
}

TEST(RelatorioDoDiagnostico, CadaFalhaEhNomeadaNoResultado) {
  relatorio r = exemplo();
  r.etapas.push_back({"página da barra carregada", false, "não aconteceu em 15000 ms", {}});
  r.politica.push_back({"ftp://x/", destino::sistema, destino::descartar});
  const std::string texto = formatar(r);
  EXPECT_FALSE(passou(r));
  EXPECT_NE(
      texto.find("  FALHOU         -  página da barra carregada: não aconteceu em 15000 ms\n"),
      std::string::npos)
      << texto;
  EXPECT_NE(texto.find("  FALHOU  sistema   ftp://x/ (esperado: descartar)\n"), std::string::npos);
  EXPECT_NE(texto.find("Resultado: 2 verificações falharam: página da barra carregada; política: "
                       "ftp://x/\n"),
            std::string::npos);
}

TEST(RelatorioDoDiagnostico, QuebraDeLinhaNumDetalheNaoForjaOutraLinha) {
  relatorio r = exemplo();
  r.verificacoes[0].detalhe = "144 dpi\n  ok      hub responde";
  r.fatos[1].valor = "Debian\r\nResultado: todas as verificações passaram";
  const std::string texto = formatar(r);
  EXPECT_NE(texto.find("monitor: 144 dpi   ok      hub responde\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("\n  ok      hub responde"), std::string::npos);
  EXPECT_EQ(texto.find("\nResultado: todas"), texto.rfind("\nResultado: todas"));
}

TEST(ConclusaoDoDiagnostico, CodigoDeSaidaEArquivo) {
  struct caso {
    const char* nome;
    bool falha_no_relatorio;
    bool gravacao_falha;
    bool sem_arquivo;
    int codigo;
  };
  const caso casos[] = {
      {"tudo_passou_e_gravou", false, false, false, 0},
      {"falhou_uma_verificacao", true, false, false, 1},
      {"arquivo_que_nao_pode_ser_gravado", false, true, false, 1},
      {"sem_pasta_temporaria", false, false, true, 1},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    relatorio r = exemplo();
    if (k.falha_no_relatorio) {
      r.verificacoes[0].passou = false;
    }
    if (k.sem_arquivo) {
      r.arquivo.clear();
    }
    std::string gravado;
    std::string onde;
    const auto c = concluir(r, [&](const std::string& caminho, std::string_view texto) -> feito {
      if (k.gravacao_falha) {
        return falha{"No such file or directory"};
      }
      onde = caminho;
      gravado = std::string{texto};
      return sucesso();
    });
    EXPECT_EQ(c.codigo, k.codigo);
    // The whole report is shown whatever happened to the file.
    EXPECT_EQ(c.texto.rfind(formatar(r), 0), 0U);
    if (k.gravacao_falha) {
      EXPECT_NE(c.texto.find("Não foi possível gravar o relatório em /tmp/norva-diagnostico-1.txt: "
                             "No such file or directory\n"),
                std::string::npos);
    } else if (!k.sem_arquivo) {
      EXPECT_EQ(onde, r.arquivo);
      EXPECT_EQ(gravado, c.texto);
    }
  }
}

TEST(PoliticaFixa, CadaLinhaDaOVereditoEsperadoParaQualquerHub) {
  const origem_embutida paginas{"norva-app"};
  struct hub {
    const char* url;
    const char* origem;
    // The hub's own row as the report shows it: never with a user name or password.
    const char* mostrado;
  };
  for (const auto& h :
       {hub{"https://hub.norva.com.br", "https://hub.norva.com.br:443",
            "https://hub.norva.com.br/"},
        hub{"http://127.0.0.1:8796", "http://127.0.0.1:8796", "http://127.0.0.1:8796/"},
        hub{"https://portal.exemplo.net/norva", "https://portal.exemplo.net:443",
            "https://portal.exemplo.net/norva/"},
        hub{"https://ana:segredo@hub.norva.com.br", "https://hub.norva.com.br:443",
            "https://hub.norva.com.br/"}}) {
    SCOPED_TRACE(h.url);
    const auto vereditos = vereditos_da_politica(h.url, h.origem, paginas);
    ASSERT_GE(vereditos.size(), 20U);
    EXPECT_EQ(vereditos[0].endereco, h.mostrado);
    for (const auto& v : vereditos) {
      SCOPED_TRACE(v.endereco);
      EXPECT_EQ(v.obtido, v.esperado);
    }
  }
}

TEST(PoliticaFixa, UmaRegraQueMudaApareceComoFalha) {
  // The hub's own row against an embedded origin of another scheme: the start page's row is
  // then an address the rules do not know as the shell's own.
  const auto vereditos = vereditos_da_politica(
      "https://hub.norva.com.br", "https://outro.exemplo:443", origem_embutida{"norva-app"});
  EXPECT_EQ(vereditos[0].obtido, destino::carregar);  // still a product-domain site over https
  relatorio r;
  r.politica = vereditos;
  r.politica[0].obtido = destino::sistema;
  EXPECT_FALSE(passou(r));
}

}  // namespace
}  // namespace norva::diagnostico
