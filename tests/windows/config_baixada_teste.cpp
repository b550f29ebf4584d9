// A config.json that a browser or mail program saved, which carries the Mark of the Web (a
// Zone.Identifier stream), in the working folder or its parent: ignored, as another user's
// file is. Wine keeps no alternate data streams: it opens "config.json:Zone.Identifier" as a
// file of that name, so the by-name look-up is what runs here, and the stream list that NTFS
// gives is tested on hand-made records.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../nucleo/pasta_temporaria.h"
#include "hub_url.h"
#include "plataforma/windows/arquivos.h"
#include "plataforma/windows/rede.h"

namespace norva {
namespace {

using teste::pasta_temporaria;

std::string config(std::string_view hub) {
  return std::string{R"({"hub_url": ")"} + std::string{hub} + "\"}";
}

// What a browser writes beside a file it saved from the internet.
void marcar_como_baixado(const std::filesystem::path& arquivo) {
  const std::wstring fluxo = arquivo.native() + L":Zone.Identifier";
  HANDLE h = ::CreateFileW(fluxo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  constexpr std::string_view zona = "[ZoneTransfer]\r\nZoneId=3\r\n";
  DWORD escritos = 0;
  ::WriteFile(h, zona.data(), static_cast<DWORD>(zona.size()), &escritos, nullptr);
  ::CloseHandle(h);
}

struct marcas {
  bool programa = false;
  bool trabalho = false;
  bool acima = false;
};

// Where the program runs from: another folder with or without a config.json beside it, or
// the working folder itself, as a copy in a download folder does.
enum class programa { fora, fora_com_config, na_pasta_de_trabalho };

TEST(ConfigBaixada, MarcadaNaPastaDeTrabalhoOuAcimaEhIgnorada) {
  struct caso {
    const char* nome;
    marcas marcadas;
    programa onde;
    std::string esperado;
  };
  const std::string producao{identidade::hub_de_producao};
  const caso casos[] = {
      {"nenhuma marcada", {}, programa::fora, "https://trabalho.exemplo"},
      {"a do trabalho marcada", {.trabalho = true}, programa::fora, "https://acima.exemplo"},
      {"as duas marcadas", {.trabalho = true, .acima = true}, programa::fora, producao},
      {"o programa na pasta de trabalho marcada",
       {.trabalho = true},
       programa::na_pasta_de_trabalho,
       "https://acima.exemplo"},
      // The rule is the working folder's: beside a program elsewhere, the file is read.
      {"a do programa marcada fora da pasta de trabalho",
       {.programa = true},
       programa::fora_com_config,
       "https://programa.exemplo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const pasta_temporaria raiz;
    const auto acima = raiz.escrever("acima/config.json", config("https://acima.exemplo"));
    const auto trabalho =
        raiz.escrever("acima/trabalho/config.json", config("https://trabalho.exemplo"));
    std::filesystem::path norva_exe = trabalho.parent_path() / "norva.exe";
    if (c.onde != programa::na_pasta_de_trabalho) {
      norva_exe = raiz.escrever("programa/norva.exe", "MZ");
    }
    if (c.onde == programa::fora_com_config) {
      const auto ao_lado =
          raiz.escrever("programa/config.json", config("https://programa.exemplo"));
      if (c.marcadas.programa) {
        marcar_como_baixado(ao_lado);
      }
    }
    if (c.marcadas.trabalho) {
      marcar_como_baixado(trabalho);
    }
    if (c.marcadas.acima) {
      marcar_como_baixado(acima);
    }
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(trabalho.parent_path());
    auto fontes = fontes_do_sistema(norva_exe);
    std::filesystem::current_path(antes);
    fontes.ambiente = [](std::string_view) { return std::optional<std::string>{}; };
    fontes.pasta_do_usuario.reset();
    fontes.resolver_host_de_producao = [] { return false; };
    fontes.sondar_hub_local = [](int) { return false; };
    EXPECT_EQ(resolver_hub_url(fontes), c.esperado);
  }
}

// The folder as the system names it may differ from the one the file is looked for in by a
// trailing separator or letter case: the same folder still. The mark is asked of the file's
// handle, here by a stand-in that marks everything.
TEST(ConfigBaixada, AMesmaPastaEscritaDeOutroModo) {
  const pasta_temporaria raiz;
  const auto acima = raiz.escrever("Acima/config.json", config("https://acima.exemplo"));
  const auto trabalho = raiz.escrever("Acima/Trabalho/config.json", config("https://t.exemplo"));
  const auto outra = raiz.escrever("Outra/config.json", config("https://outra.exemplo"));
  int perguntas = 0;
  const windows::marca_da_web tudo_marcado = [&perguntas](HANDLE aberto,
                                                          const std::filesystem::path&) {
    EXPECT_NE(aberto, INVALID_HANDLE_VALUE);
    ++perguntas;
    return true;
  };
  const std::wstring escrita = raiz.caminho.native() + L"\\ACIMA\\trabalho\\";
  const auto ler = windows::leitor_de_config(std::filesystem::path{escrita}, tudo_marcado);
  EXPECT_EQ(ler_config(trabalho, ler), std::nullopt);
  EXPECT_EQ(ler_config(acima, ler), std::nullopt);
  EXPECT_EQ(ler_config(outra, ler), "https://outra.exemplo");
  EXPECT_EQ(perguntas, 2);
  // Without a working folder, no file is the working folder's.
  EXPECT_EQ(ler_config(trabalho, windows::leitor_de_config(std::nullopt, tudo_marcado)),
            "https://t.exemplo");
}

// FILE_STREAM_INFO records as NTFS lists them, each 8-byte aligned.
std::vector<unsigned char> lista_de_fluxos(std::initializer_list<std::wstring_view> nomes) {
  std::vector<unsigned char> lista;
  const std::size_t cabecalho = offsetof(FILE_STREAM_INFO, StreamName);
  std::size_t anterior = 0;
  for (const auto nome : nomes) {
    const std::size_t inicio = lista.size();
    if (inicio != 0) {
      const auto proximo = static_cast<DWORD>(inicio - anterior);
      std::memcpy(lista.data() + anterior, &proximo, sizeof proximo);
    }
    const std::size_t bytes = nome.size() * sizeof(wchar_t);
    lista.resize(inicio + ((cabecalho + bytes + 7) / 8 * 8));
    const auto tamanho_do_nome = static_cast<DWORD>(bytes);
    std::memcpy(lista.data() + inicio + offsetof(FILE_STREAM_INFO, StreamNameLength),
                &tamanho_do_nome, sizeof tamanho_do_nome);
    std::memcpy(lista.data() + inicio + cabecalho, nome.data(), bytes);
    anterior = inicio;
  }
  return lista;
}

TEST(MarcaDaWeb, ListaDeFluxosDoNtfs) {
  struct caso {
    const char* nome;
    std::vector<unsigned char> lista;
    bool marcado;
  };
  const caso casos[] = {
      {"só os dados", lista_de_fluxos({L"::$DATA"}), false},
      {"com a marca", lista_de_fluxos({L"::$DATA", L":Zone.Identifier:$DATA"}), true},
      {"a marca em outra caixa", lista_de_fluxos({L"::$DATA", L":zone.identifier:$data"}), true},
      {"a marca entre outros",
       lista_de_fluxos({L"::$DATA", L":a:$DATA", L":Zone.Identifier:$DATA"}), true},
      {"um nome parecido", lista_de_fluxos({L"::$DATA", L":Zone.Identifier.bak:$DATA"}), false},
      {"a marca sem o tipo", lista_de_fluxos({L"::$DATA", L":Zone.Identifier"}), false},
      {"vazia", {}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(windows::fluxos_tem_marca_da_web(c.lista.data(), c.lista.size()), c.marcado);
  }
  // Records that point past the list, or a name longer than what is left, hold nothing
  // together: marked.
  auto longe = lista_de_fluxos({L"::$DATA", L":a:$DATA"});
  const DWORD alem = 4096;
  std::memcpy(longe.data(), &alem, sizeof alem);
  EXPECT_TRUE(windows::fluxos_tem_marca_da_web(longe.data(), longe.size()));
  auto cortada = lista_de_fluxos({L"::$DATA"});
  EXPECT_TRUE(windows::fluxos_tem_marca_da_web(cortada.data(), cortada.size() - 8));
}

}  // namespace
}  // namespace norva
