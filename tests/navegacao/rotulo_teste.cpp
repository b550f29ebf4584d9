// Context labels for addresses and hub paths, the window title, and setting a label.
#include "navegacao/rotulo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "chaves.h"
#include "navegacao/contexto.h"

namespace norva {
namespace {

constexpr const char* hub_local = "http://127.0.0.1:8796";

struct caso_de_pagina {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
  const char* rotulo;
  const char* hub = "https://hub.norva.com.br";
};

constexpr caso_de_pagina casos_de_pagina[] = {
    // Internal pages.
    {"pagina_inicial", "{origem}/index.html", "Conectando à Norva…"},
    {"pagina_inicial_com_erro", "{origem}/index.html?erro=1", "Norva · Sem conexão"},
    {"erro_depois_de_outro_parametro", "{origem}/index.html?a=2&erro=1", "Norva · Sem conexão"},
    {"erro_zero", "{origem}/index.html?erro=0", "Conectando à Norva…"},
    {"erro_no_fragmento", "{origem}/index.html#erro=1", "Conectando à Norva…"},
    {"paginas_por_http", "http://norva.localhost/index.html?erro=1", "Norva · Sem conexão"},
    {"paginas_em_outra_porta", "http://norva.localhost:8080/?erro=1", "Norva · Sem conexão"},
    {"paginas_em_maiusculas", "HTTP://NORVA.LOCALHOST/", "Conectando à Norva…"},
    {"paginas_com_ponto_final", "http://norva.localhost./", "Conectando à Norva…"},
    // A web page whose host only begins with the pages' host is no page of the shell.
    {"host_das_paginas_com_sufixo", "http://norva.localhost.evil.example/?erro=1", "Norva"},
    {"about", "about:blank", "Conectando à Norva…"},
    {"pagina_de_erro", "chrome-error://chromewebdata/", "Conectando à Norva…"},
    // The hub's own origin: by path.
    {"hub_sem_barra", "https://hub.norva.com.br", "Norva Hub"},
    {"hub_raiz", "https://hub.norva.com.br/", "Norva Hub"},
    {"hub_fora_da_tabela", "https://hub.norva.com.br/relatorios", "Norva Hub"},
    {"hub_saida", "https://hub.norva.com.br/entrar?saiu=1", "Entrar · Norva"},
    {"hub_modulo_com_barra", "https://hub.norva.com.br/hub/modulo/frete/", "Norva Frete"},
    {"hub_modulo_mais_fundo", "https://hub.norva.com.br/hub/modulo/frete/cargas", "Norva Hub"},
    {"hub_modulo_com_consulta", "https://hub.norva.com.br/hub/modulo/ia?x=1#y", "Norva IA"},
    {"hub_com_ponto_final", "https://hub.norva.com.br./downloads", "Downloads · Norva"},
    {"hub_local", "http://127.0.0.1:8796/hub/modulo/obras", "Norva Obras", hub_local},
    // A hub on a module port is labelled by path, not by the port table.
    {"hub_numa_porta_da_tabela", "http://127.0.0.1:3009/downloads", "Downloads · Norva",
     "http://127.0.0.1:3009"},
    {"hub_alheio", "https://portal.exemplo.net:8443/hub/modulo/ia", "Norva IA",
     "https://portal.exemplo.net:8443"},
    {"hub_alheio_outra_porta", "https://portal.exemplo.net/hub/modulo/ia", "Norva",
     "https://portal.exemplo.net:8443"},
    // The production host, when it is not the configured hub, still goes by path.
    {"host_de_producao_fora_do_hub", "https://hub.norva.com.br/hub/modulo/bi", "Norva BI",
     hub_local},
    {"host_de_producao_por_http", "http://hub.norva.com.br/entrar", "Entrar · Norva"},
    // Without a host.
    {"data", "data:text/html,oi", "Norva"},
    {"blob_do_hub", "blob:https://hub.norva.com.br/1", "Norva"},
    {"mailto", "mailto:a@norva.com.br", "Norva"},
    // Loopback ports.
    {"porta_3009", "http://127.0.0.1:3009/", "Norva Frete"},
    {"porta_8792_localhost", "http://localhost:8792/x", "Painel Master · Norva"},
    {"porta_3004", "http://localhost:3004/", "Norva · Patrimônio & Frota"},
    {"porta_8765", "http://127.0.0.1:8765/", "Norva BI · Local"},
    {"porta_fora_da_tabela", "http://127.0.0.1:4000/", "Norva"},
    {"porta_padrao", "http://localhost/", "Norva"},
    {"porta_padrao_escrita", "http://localhost:80/", "Norva"},
    {"porta_da_tabela_por_https", "https://localhost:3009/", "Norva Frete"},
    {"outro_ip_de_loopback", "http://127.0.0.2:3009/", "Norva"},
    {"ipv6_loopback", "http://[::1]:3009/", "Norva"},
    // The host table.
    {"dominio_do_produto", "https://norva.com.br/", "Site · Norva"},
    {"site_www_com_ponto", "https://www.norva.com.br./", "Site · Norva"},
    {"bi", "https://bi.norva.com.br/", "Norva BI · Pedrunca"},
    {"bi_tavel", "https://tavel.bi.norva.com.br/", "Norva BI · Tavel"},
    {"ia", "https://ia.norva.com.br/", "Norva IA"},
    {"frete_maiusculo", "https://FRETE.norva.com.br/x", "Norva Frete"},
    {"obras", "https://obras.norva.com.br/", "Norva Obras"},
    {"painel", "https://painel.norva.com.br/", "Painel Master · Norva"},
    {"confere", "https://confere.norva.com.br/", "Norva Confere"},
    {"conecta", "https://conecta.norva.com.br/", "Norva Conecta"},
    {"rotinas", "https://rotinas.norva.com.br/", "Norva Rotinas"},
    {"cadastro", "https://cadastro.norva.com.br/", "Norva Cadastro"},
    {"fechamento", "https://fechamento.norva.com.br/", "Norva Fechamento"},
    {"patrimonio", "https://patrimonio.norva.com.br/", "Norva · Patrimônio & Frota"},
    {"modulo_por_http", "http://frete.norva.com.br/", "Norva Frete"},
    {"subdominio_do_bi", "https://relatorios.bi.norva.com.br/", "Norva BI"},
    {"subdominio_do_tavel", "https://x.tavel.bi.norva.com.br/", "Norva BI"},
    {"bi_sem_ponto", "https://evilbi.norva.com.br/", "Norva"},
    {"subdominio_desconhecido", "https://desconhecido.norva.com.br/", "Norva"},
    {"modulo_como_prefixo", "https://frete.norva.com.br.evil.example/", "Norva"},
    // Partners and the rest.
    {"microsoft", "https://login.microsoftonline.com/common", "Entrar · Microsoft"},
    {"microsoft_por_http", "http://login.live.com/", "Entrar · Microsoft"},
    {"power_bi", "https://app.powerbi.com/reportEmbed", "Norva BI · Power BI"},
    {"outro_site", "https://example.com/entrar", "Norva"},
};

class RotuloDaPagina : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(RotuloDaPagina);

TEST_P(RotuloDaPagina, CadaEnderecoTemSeuRotulo) {
  for (const auto& c : casos_de_pagina) {
    const std::string texto = teste::na_origem(c.endereco, GetParam());
    SCOPED_TRACE(std::string{c.nome} + " " + texto);
    const auto hub = url::parse(c.hub);
    const auto endereco = url::parse(texto);
    ASSERT_TRUE(hub && endereco);
    EXPECT_EQ(rotulo_da_pagina(*endereco, chave_de_origem(*hub), GetParam()), c.rotulo);
  }
}

struct caso_de_caminho {
  const char* caminho;
  const char* rotulo;
};

constexpr caso_de_caminho casos_de_caminho[] = {
    {"", "Norva Hub"},
    {"/", "Norva Hub"},
    {"///", "Norva Hub"},
    {"/entrar", "Entrar · Norva"},
    {"/entrar//", "Entrar · Norva"},
    {"/entrar/microsoft/retorno", "Entrar · Norva"},
    {"/entrar//x", "Entrar · Norva"},
    {"/entrarx", "Norva Hub"},
    {"entrar", "Norva Hub"},
    {"/Entrar", "Norva Hub"},
    {"/app/entrar", "Entrar · Norva"},
    {"/app/entrar/", "Entrar · Norva"},
    {"/app/entrar/x", "Norva Hub"},
    {"/auth/retorno", "Autenticando · Norva"},
    {"/downloads", "Downloads · Norva"},
    {"/app/instalador", "Downloads · Norva"},
    {"/hub/equipe", "Equipe & RLS · Norva"},
    {"/hub/modulo", "Norva Hub"},
    {"/hub/modulo/bi", "Norva BI"},
    {"/hub/modulo/ia", "Norva IA"},
    {"/hub/modulo/frete", "Norva Frete"},
    {"/hub/modulo/obras", "Norva Obras"},
    {"/hub/modulo/confere", "Norva Confere"},
    {"/hub/modulo/conecta", "Norva Conecta"},
    {"/hub/modulo/rotinas", "Norva Rotinas"},
    {"/hub/modulo/cadastro", "Norva Cadastro"},
    {"/hub/modulo/fechamento", "Norva Fechamento"},
    {"/hub/modulo/patrimonio", "Norva · Patrimônio & Frota"},
    {"/hub/modulo/patrimonio/", "Norva · Patrimônio & Frota"},
    {"/hub/modulo/bi/painel", "Norva Hub"},
    {"/hub/modulo/BI", "Norva Hub"},
    {"/hub/modulo/b%69", "Norva Hub"},
    {"/hub/modulo/bi?x=1", "Norva Hub"},
};

TEST(RotuloDoCaminho, TabelaDeCaminhosDoHub) {
  for (const auto& c : casos_de_caminho) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(rotulo_do_caminho(c.caminho), c.rotulo);
  }
}

TEST(TituloDaJanela, SoAcrescentaNorvaQuandoFalta) {
  const struct {
    const char* rotulo;
    const char* titulo;
  } casos[] = {
      {"Entrar · Microsoft", "Entrar · Microsoft · Norva"},
      {"Norva Hub", "Norva Hub"},
      {"Site · Norva", "Site · Norva"},
      {"Relatório mensal", "Relatório mensal · Norva"},
      {"minha norva", "minha norva · Norva"},
      {"NORVA", "NORVA · Norva"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.rotulo);
    EXPECT_EQ(titulo_da_janela(c.rotulo), c.titulo);
  }
}

TEST(DefinirContexto, TransmiteEDepoisDaTitulo) {
  const struct {
    const char* nome;
    std::string rotulo;
    bool janela;
    std::vector<std::string> chamadas;
  } casos[] = {
      {"com_janela",
       "Norva Frete",
       true,
       {"transmitir norva-contexto \"Norva Frete\"", "definir_titulo Norva Frete"}},
      {"rotulo_sem_norva",
       "Entrar · Microsoft",
       true,
       {"transmitir norva-contexto \"Entrar · Microsoft\"",
        "definir_titulo Entrar · Microsoft · Norva"}},
      {"sem_janela", "Norva Hub", false, {"transmitir norva-contexto \"Norva Hub\""}},
      {"aspas_e_barras",
       "Norva \"x\" \\ </script>",
       true,
       {"transmitir norva-contexto \"Norva \\\"x\\\" \\\\ </script>\"",
        "definir_titulo Norva \"x\" \\ </script>"}},
      {"controles",
       std::string{"Norva\t\n\x01", 8},
       true,
       {"transmitir norva-contexto \"Norva\\t\\n\\u0001\"",
        "definir_titulo " + std::string{"Norva\t\n\x01", 8}}},
      // Not a JSON string: the broadcast is skipped, the title is not.
      {"utf8_invalido", "Norva \xff", true, {"definir_titulo Norva \xff"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::cenario cena;
    cena.falsa.janela = c.janela;
    definir_contexto(cena.app, c.rotulo);
    EXPECT_EQ(cena.falsa.chamadas, c.chamadas);
  }
}

}  // namespace
}  // namespace norva
