// The scheme's registration in the registry: what a first start writes, that a start with
// nothing changed writes nothing, and that a changed, missing or mistyped value is repaired.
#include "plataforma/windows/registro_de_esquema.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "plataforma/windows/utf16.h"

namespace norva {
namespace {

using windows::registrar_esquema;

constexpr std::string_view programa = R"(C:\Programas\Norva\norva.exe)";

// A key of its own under HKEY_CURRENT_USER stands for it.
class Registro : public ::testing::Test {
 protected:
  void SetUp() override {
    caminho_ = L"Software\\NorvaTestes\\registro-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, caminho_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &raiz_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    ::RegCloseKey(raiz_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, caminho_.c_str());
  }

  std::wstring ler(const std::string& chave, const std::string& nome) const {
    wchar_t dados[512] = {};
    DWORD bytes = sizeof dados;
    const std::wstring largo = windows::utf8_para_utf16(nome);
    if (::RegGetValueW(raiz_, windows::utf8_para_utf16(chave).c_str(),
                       nome.empty() ? nullptr : largo.c_str(), RRF_RT_ANY, nullptr, dados,
                       &bytes) != ERROR_SUCCESS) {
      return L"(ausente)";
    }
    return dados;
  }

  HKEY raiz_ = nullptr;
  std::wstring caminho_;
};

std::vector<std::string> nomes(const std::vector<valor_de_registro>& valores) {
  std::vector<std::string> n;
  for (const auto& v : valores) {
    n.push_back(v.chave + "|" + v.nome);
  }
  return n;
}

TEST_F(Registro, PrimeiraPartidaEscreveATabelaInteira) {
  const auto tabela = tabela_de_registro(programa);
  EXPECT_EQ(registrar_esquema(raiz_, programa), tabela);
  for (const auto& valor : tabela) {
    SCOPED_TRACE(valor.chave + "|" + valor.nome);
    EXPECT_EQ(ler(valor.chave, valor.nome), windows::utf8_para_utf16(valor.dados));
  }
}

TEST_F(Registro, SoOQueDifereEReescrito) {
  registrar_esquema(raiz_, programa);
  EXPECT_TRUE(registrar_esquema(raiz_, programa).empty());

  const std::wstring raiz_do_esquema = L"Software\\Classes\\norva";
  // Changed by hand, removed, and the right text under another type.
  ::RegSetKeyValueW(raiz_, raiz_do_esquema.c_str(), nullptr, REG_SZ, L"outra", 12);
  ::RegDeleteTreeW(raiz_, (raiz_do_esquema + L"\\DefaultIcon").c_str());
  const std::wstring comando = L"\"C:\\Programas\\Norva\\norva.exe\" \"%1\"";
  ::RegSetKeyValueW(raiz_, (raiz_do_esquema + L"\\shell\\open\\command").c_str(), nullptr,
                    REG_EXPAND_SZ, comando.c_str(),
                    static_cast<DWORD>((comando.size() + 1) * sizeof(wchar_t)));
  EXPECT_EQ(nomes(registrar_esquema(raiz_, programa)),
            (std::vector<std::string>{R"(Software\Classes\norva|)",
                                      R"(Software\Classes\norva\DefaultIcon|)",
                                      R"(Software\Classes\norva\shell\open\command|)"}));
  EXPECT_TRUE(registrar_esquema(raiz_, programa).empty());
}

TEST_F(Registro, OProgramaMovidoReescreveOsCaminhos) {
  registrar_esquema(raiz_, programa);
  constexpr std::string_view movido = R"(D:\Outra pasta\ção\norva.exe)";
  EXPECT_EQ(nomes(registrar_esquema(raiz_, movido)),
            (std::vector<std::string>{R"(Software\Classes\norva\DefaultIcon|)",
                                      R"(Software\Classes\norva\shell\open\command|)"}));
  EXPECT_EQ(ler(R"(Software\Classes\norva\shell\open\command)", ""),
            L"\"D:\\Outra pasta\\\u00e7\u00e3o\\norva.exe\" \"%1\"");
}

}  // namespace
}  // namespace norva
