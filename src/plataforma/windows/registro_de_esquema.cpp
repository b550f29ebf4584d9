// Compares each value of the scheme's registry table with the registry and writes the others.
#include "plataforma/windows/registro_de_esquema.h"

#include <optional>
#include <string>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

// A string value as it is now; nothing when it is missing, too long or of another type (an
// expandable string too, which the table never writes).
std::optional<std::wstring> ler_texto(HKEY raiz, const std::wstring& chave,
                                      const std::wstring& nome) {
  const wchar_t* valor = nome.empty() ? nullptr : nome.c_str();
  DWORD bytes = 0;
  if (::RegGetValueW(raiz, chave.c_str(), valor, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
      bytes > 64 * 1024) {
    return std::nullopt;
  }
  std::wstring texto(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(texto.size() * sizeof(wchar_t));
  if (::RegGetValueW(raiz, chave.c_str(), valor, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr,
                     texto.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size counts the terminating NUL that RegGetValueW guarantees.
  texto.resize(bytes / sizeof(wchar_t) > 0 ? bytes / sizeof(wchar_t) - 1 : 0);
  return texto;
}

bool escrever_texto(HKEY raiz, const std::wstring& chave, const std::wstring& nome,
                    const std::wstring& dados) {
  const auto bytes = static_cast<DWORD>((dados.size() + 1) * sizeof(wchar_t));
  return ::RegSetKeyValueW(raiz, chave.c_str(), nome.empty() ? nullptr : nome.c_str(), REG_SZ,
                           dados.c_str(), bytes) == ERROR_SUCCESS;
}

}  // namespace

std::vector<valor_de_registro> registrar_esquema(HKEY raiz, std::string_view caminho_do_programa) {
  std::vector<valor_de_registro> escritos;
  for (const auto& valor : tabela_de_registro(caminho_do_programa)) {
    const std::wstring chave = utf8_para_utf16(valor.chave);
    const std::wstring nome = utf8_para_utf16(valor.nome);
    const std::wstring dados = utf8_para_utf16(valor.dados);
    if (ler_texto(raiz, chave, nome) == dados) {
      continue;
    }
    if (!escrever_texto(raiz, chave, nome, dados)) {
      break;
    }
    escritos.push_back(valor);
  }
  return escritos;
}

}  // namespace norva::windows
