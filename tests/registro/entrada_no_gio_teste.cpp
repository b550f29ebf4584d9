// The handler entry as GIO reads it: loaded for any program path, and launching that program
// with the address as its one argument.
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../nucleo/pasta_temporaria.h"
#include "plataforma/gtk/manipulador_de_esquema.h"

namespace norva {
namespace {

namespace fs = std::filesystem;

// Writes its path and arguments, one per line, beside itself.
constexpr const char* programa_que_anota =
    "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/anotado\"\n";

std::string ler(const fs::path& arquivo) {
  std::ifstream entrada{arquivo, std::ios::binary};
  std::stringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

// The launched program runs on its own; its note is awaited, with a deadline.
std::string esperar_anotacao(const fs::path& arquivo) {
  for (int i = 0; i < 200 && !fs::exists(arquivo); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
  }
  std::string texto = ler(arquivo);
  for (int i = 0; i < 20 && !texto.ends_with('\n'); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
    texto = ler(arquivo);
  }
  return texto;
}

TEST(EntradaNoGio, CarregaEAbreOProgramaDeQualquerPasta) {
  struct caso {
    const char* nome;
    const char* pasta;
  };
  const caso casos[] = {
      {"simples", "norva"},
      {"espaco", "Norva App"},
      {"percentual", "100%"},
      {"percentual_antes_de_letra", "a%u%fb"},
      {"aspas_cifrao_crase", "a\"b$c`d"},
      {"contrabarra", "a\\b"},
      {"apostrofo_e_reservados", "o'que;<>|&*?#()~"},
      {"acentos", "Aplicações"},
      {"tudo_junto", "x %% \"$HOME\" \\n"},
  };
  constexpr const char* endereco = "norva://sessao?codigo=a%20b&x='1'";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::pasta_temporaria pasta;
    const fs::path programa = pasta.caminho / c.pasta / "norva";
    pasta.escrever(fs::path{c.pasta} / "norva", programa_que_anota);
    fs::permissions(programa, fs::perms::owner_all);
    const std::string texto = texto_do_manipulador(programa.string());
    ASSERT_FALSE(texto.empty());
    const fs::path entrada = pasta.escrever("br.com.norva.app.url-handler.desktop", texto);

    g_autoptr(GDesktopAppInfo) aplicativo = g_desktop_app_info_new_from_filename(entrada.c_str());
    ASSERT_NE(aplicativo, nullptr) << texto;
    GList enderecos{const_cast<char*>(endereco), nullptr, nullptr};
    g_autoptr(GError) erro = nullptr;
    ASSERT_TRUE(g_app_info_launch_uris(G_APP_INFO(aplicativo), &enderecos, nullptr, &erro))
        << (erro != nullptr ? erro->message : "");
    EXPECT_EQ(esperar_anotacao(programa.parent_path() / "anotado"),
              programa.string() + "\n" + endereco + "\n");
  }
}

}  // namespace
}  // namespace norva
