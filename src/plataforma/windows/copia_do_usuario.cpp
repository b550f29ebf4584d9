// Reads both installations' entries and starts the user's copy with this command line.
#include "plataforma/windows/copia_do_usuario.h"

#include <windows.h>

#include <optional>
#include <string>

#include "plataforma/windows/copias.h"
#include "plataforma/windows/programa.h"
#include "plataforma/windows/registro_windows.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

std::optional<std::string> pasta_instalada(HKEY raiz) {
  const std::wstring chave = utf8_para_utf16(chave_de_desinstalacao());
  DWORD bytes = 0;
  if (::RegGetValueW(raiz, chave.c_str(), L"InstallLocation", RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
      bytes == 0) {
    return std::nullopt;
  }
  std::wstring pasta(bytes / sizeof(wchar_t), L'\0');
  if (::RegGetValueW(raiz, chave.c_str(), L"InstallLocation", RRF_RT_REG_SZ, nullptr, pasta.data(),
                     &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  pasta.resize(bytes / sizeof(wchar_t));
  while (!pasta.empty() && pasta.back() == L'\0') {
    pasta.pop_back();
  }
  return utf16_para_utf8(pasta);
}

// The command line after the program's own name, split as CommandLineToArgvW splits it.
std::wstring_view argumentos_apos_o_programa(std::wstring_view linha) {
  std::size_t i = 0;
  if (!linha.empty() && linha.front() == L'"') {
    const auto fim = linha.find(L'"', 1);
    i = fim == std::wstring_view::npos ? linha.size() : fim + 1;
  } else {
    while (i < linha.size() && linha[i] != L' ' && linha[i] != L'\t') {
      ++i;
    }
  }
  return linha.substr(i);
}

}  // namespace

bool passar_para_a_copia_do_usuario() {
  const auto programa = caminho_do_programa();
  if (!programa) {
    return false;
  }
  const auto texto = utf16_para_utf8(programa->native());
  const auto da_maquina = pasta_instalada(HKEY_LOCAL_MACHINE);
  const auto do_usuario = pasta_instalada(HKEY_CURRENT_USER);
  if (!texto || !da_maquina || !do_usuario) {
    return false;
  }
  const auto alvo =
      copia_do_usuario_que_vence(sem_prefixo_estendido(*texto), *da_maquina, *do_usuario);
  if (!alvo) {
    return false;
  }
  const std::wstring caminho = utf8_para_utf16(*alvo);
  const DWORD atributos = ::GetFileAttributesW(caminho.c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES || (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;  // an entry left behind: this copy runs
  }
  std::wstring linha =
      L"\"" + caminho + L"\"" + std::wstring{argumentos_apos_o_programa(::GetCommandLineW())};
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION criado{};
  if (::CreateProcessW(caminho.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &inicio, &criado) == 0) {
    return false;
  }
  // This start was the person's: the copy it hands to may bring its window forward.
  ::AllowSetForegroundWindow(criado.dwProcessId);
  ::CloseHandle(criado.hThread);
  ::CloseHandle(criado.hProcess);
  return true;
}

}  // namespace norva::windows
