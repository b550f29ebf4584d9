// The Win32 layer's file reader: who owns the file and who else may write it, what is not a
// disk file, the size limit, and paths beyond ASCII.
#include "plataforma/windows/arquivos.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../nucleo/pasta_temporaria.h"
#include "hub_url.h"

namespace norva {
namespace {

using teste::pasta_temporaria;

constexpr std::string_view config = R"({"hub_url": "https://a.exemplo"})";

struct liberar_local {
  void operator()(void* memoria) const { ::LocalFree(memoria); }
};

// This process's user as an SDDL SID string.
std::wstring sid_do_usuario() {
  HANDLE ficha = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &ficha);
  DWORD tamanho = 0;
  ::GetTokenInformation(ficha, TokenUser, nullptr, 0, &tamanho);
  std::string dados(tamanho, '\0');
  ::GetTokenInformation(ficha, TokenUser, dados.data(), tamanho, &tamanho);
  ::CloseHandle(ficha);
  wchar_t* texto = nullptr;
  ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(dados.data())->User.Sid, &texto);
  const std::unique_ptr<wchar_t, liberar_local> guarda{texto};
  return texto != nullptr ? std::wstring{texto} : std::wstring{};
}

// "%U" in SDDL text stands for this user.
std::wstring com_o_usuario(std::wstring sddl) {
  for (auto onde = sddl.find(L"%U"); onde != std::wstring::npos; onde = sddl.find(L"%U")) {
    sddl.replace(onde, 2, sid_do_usuario());
  }
  return sddl;
}

using descritor = std::unique_ptr<void, liberar_local>;

descritor descritor_de(const std::wstring& sddl) {
  PSECURITY_DESCRIPTOR d = nullptr;
  ::ConvertStringSecurityDescriptorToSecurityDescriptorW(com_o_usuario(sddl).c_str(),
                                                         SDDL_REVISION_1, &d, nullptr);
  return descritor{d};
}

// The rule on the security descriptor itself: every owner and access list, including those
// that Wine cannot keep on a file (it derives a file's list from the Unix mode).
TEST(EhSoDoUsuario, DonoEQuemMaisPodeEscrever) {
  struct caso {
    const char* nome;
    const wchar_t* sddl;
    bool aceito;
  };
  const caso casos[] = {
      {"so_o_usuario", L"O:%UD:P(A;;FA;;;%U)", true},
      {"usuario_sistema_e_administradores", L"O:%UD:P(A;;FA;;;%U)(A;;FA;;;SY)(A;;FA;;;BA)", true},
      {"direitos_do_dono", L"O:%UD:P(A;;FA;;;OW)", true},
      {"todos_leem", L"O:%UD:P(A;;FA;;;%U)(A;;FR;;;WD)", true},
      {"usuarios_leem_e_executam", L"O:%UD:P(A;;FA;;;%U)(A;;0x1200a9;;;BU)", true},
      {"todos_escrevem", L"O:%UD:P(A;;FA;;;%U)(A;;FW;;;WD)", false},
      {"usuarios_acrescentam", L"O:%UD:P(A;;FA;;;%U)(A;;0x4;;;BU)", false},
      {"autenticados_mudam_a_lista", L"O:%UD:P(A;;FA;;;%U)(A;;WD;;;AU)", false},
      {"autenticados_tomam_posse", L"O:%UD:P(A;;FA;;;%U)(A;;WO;;;AU)", false},
      {"todos_com_direito_generico", L"O:%UD:P(A;;FA;;;%U)(A;;GA;;;WD)", false},
      {"outro_usuario_escreve", L"O:%UD:P(A;;FA;;;%U)(A;;FW;;;S-1-5-21-1-2-3-1001)", false},
      {"negado_a_todos", L"O:%UD:P(A;;FA;;;%U)(D;;FW;;;WD)", true},
      {"so_para_os_filhos", L"O:%UD:P(A;;FA;;;%U)(A;OICIIO;FA;;;WD)", true},
      {"sem_lista", L"O:%U", false},
      {"lista_vazia", L"O:%UD:P", true},
      {"dono_administradores", L"O:BAD:P(A;;FA;;;%U)", false},
      {"dono_outro_usuario", L"O:S-1-5-21-1-2-3-1001D:P(A;;FA;;;%U)", false},
  };
  const auto usuario = descritor_de(L"O:%U");
  PSID sid = nullptr;
  BOOL padrao = FALSE;
  ASSERT_NE(::GetSecurityDescriptorOwner(usuario.get(), &sid, &padrao), 0);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto d = descritor_de(c.sddl);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(windows::eh_so_do_usuario(d.get(), sid), c.aceito);
  }
  // A list that is present but null lets everyone do everything.
  SECURITY_DESCRIPTOR nula{};
  ASSERT_NE(::InitializeSecurityDescriptor(&nula, SECURITY_DESCRIPTOR_REVISION), 0);
  ASSERT_NE(::SetSecurityDescriptorOwner(&nula, sid, FALSE), 0);
  ASSERT_NE(::SetSecurityDescriptorDacl(&nula, TRUE, nullptr, FALSE), 0);
  EXPECT_FALSE(windows::eh_so_do_usuario(&nula, sid));
}

// On a real file: the list the folder passes down, and one that lets everyone write.
TEST(LerArquivoConfiavel, RecusaArquivoQueTodosPodemEscrever) {
  const pasta_temporaria pasta;
  const auto arquivo = pasta.escrever("config.json", config);
  EXPECT_EQ(ler_config(arquivo, ler_arquivo_confiavel), "https://a.exemplo");
  const auto todos_escrevem = descritor_de(L"D:P(A;;FA;;;%U)(A;;FW;;;WD)");
  BOOL presente = FALSE;
  BOOL padrao = FALSE;
  PACL lista = nullptr;
  ASSERT_NE(::GetSecurityDescriptorDacl(todos_escrevem.get(), &presente, &lista, &padrao), 0);
  std::wstring nome = arquivo.native();
  ASSERT_EQ(::SetNamedSecurityInfoW(nome.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, lista, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ler_config(arquivo, ler_arquivo_confiavel), std::nullopt);
}

TEST(LerArquivoConfiavel, RecusaOQueNaoEhArquivoEmDiscoSemEsperar) {
  const pasta_temporaria pasta;
  EXPECT_EQ(ler_arquivo_confiavel(pasta.caminho / "nao_existe.json", 100), std::nullopt);
  std::filesystem::create_directory(pasta.caminho / "pasta.json");
  EXPECT_EQ(ler_arquivo_confiavel(pasta.caminho / "pasta.json", 100), std::nullopt);
  EXPECT_EQ(ler_arquivo_confiavel(L"\\\\.\\NUL", 100), std::nullopt);
  // Nobody writes into this pipe: reading it would wait for ever.
  const wchar_t* nome_do_cano = L"\\\\.\\pipe\\norva-teste-config";
  HANDLE cano = ::CreateNamedPipeW(nome_do_cano, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096,
                                   0, nullptr);
  ASSERT_NE(cano, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ler_arquivo_confiavel(nome_do_cano, 100), std::nullopt);
  ::CloseHandle(cano);
}

TEST(LerArquivoConfiavel, LeAteOLimiteENadaAlem) {
  const pasta_temporaria pasta;
  EXPECT_EQ(ler_arquivo_confiavel(pasta.escrever("vazio.json", ""), 10), "");
  EXPECT_EQ(ler_arquivo_confiavel(pasta.escrever("limite.json", "0123456789"), 10), "0123456789");
  EXPECT_EQ(ler_arquivo_confiavel(pasta.escrever("acima.json", "0123456789A"), 10), std::nullopt);
  const std::string grande(3 * 4096 + 1, 'x');
  EXPECT_EQ(ler_arquivo_confiavel(pasta.escrever("grande.json", grande), grande.size()), grande);
}

TEST(LerArquivoConfiavel, LeArquivoAbertoPorQuemEscreveEmPastaComNomeUnicode) {
  const pasta_temporaria pasta;
  const auto arquivo =
      pasta.escrever(std::filesystem::path{L"Jo\u00e3o \u4e2d"} / "config.json", config);
  // An editor that holds the file open for writing does not keep it from being read.
  HANDLE editor = ::CreateFileW(arquivo.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ler_config(arquivo, ler_arquivo_confiavel), "https://a.exemplo");
  ::CloseHandle(editor);
}

}  // namespace
}  // namespace norva
