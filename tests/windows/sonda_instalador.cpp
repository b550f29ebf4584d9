// What Windows itself sees of an installation, for the installer's tests under Wine:
//
//   norva_sonda_instalador pastas            the user's folders that the installer writes to,
//                                            one "Nome=C:\..." line each
//   norva_sonda_instalador atalho ARQUIVO    a shortcut as the shell reads it: target, working
//                                            folder, icon and arguments
//   norva_sonda_instalador esquema PROGRAMA  writes the URL scheme's registration as the
//                                            program does at every start, from its own table
//   norva_sonda_instalador programa          the program file of the process whose hand-over
//                                            window is up: which copy runs
//
// Output is UTF-8 with LF line ends, written past the C runtime's text mode.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "identidade.h"
#include "plataforma/windows/instancia_unica.h"
#include "plataforma/windows/registro_windows.h"
#include "plataforma/windows/utf16.h"

namespace {

using norva::windows::utf16_para_utf8;
using norva::windows::utf8_para_utf16;

void escrever(std::string_view texto) {
  DWORD escritos = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), texto.data(), static_cast<DWORD>(texto.size()),
              &escritos, nullptr);
}

void escrever_campo(std::wstring_view nome, std::wstring_view valor) {
  escrever(utf16_para_utf8(nome).value_or("?") + "=" + utf16_para_utf8(valor).value_or("?") + "\n");
}

int pastas() {
  const struct {
    const wchar_t* nome;
    const KNOWNFOLDERID& pasta;
  } pastas[] = {
      {L"LocalAppData", FOLDERID_LocalAppData},
      {L"RoamingAppData", FOLDERID_RoamingAppData},
      {L"Programs", FOLDERID_Programs},
      {L"CommonPrograms", FOLDERID_CommonPrograms},
      {L"ProgramFiles", FOLDERID_ProgramFilesX64},
  };
  for (const auto& [nome, pasta] : pastas) {
    PWSTR caminho = nullptr;
    if (FAILED(::SHGetKnownFolderPath(pasta, 0, nullptr, &caminho))) {
      return 1;
    }
    escrever_campo(nome, caminho);
    ::CoTaskMemFree(caminho);
  }
  return 0;
}

int atalho(const wchar_t* arquivo) {
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
    return 1;
  }
  IPersistFile* persistencia = nullptr;
  int codigo = 1;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persistencia)))) {
    if (SUCCEEDED(persistencia->Load(arquivo, STGM_READ))) {
      wchar_t texto[MAX_PATH * 2] = {};
      int indice = 0;
      link->GetPath(texto, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
      escrever_campo(L"Alvo", texto);
      link->GetWorkingDirectory(texto, MAX_PATH * 2);
      escrever_campo(L"Pasta", texto);
      link->GetIconLocation(texto, MAX_PATH * 2, &indice);
      escrever_campo(L"Icone", std::wstring{texto} + L"," + std::to_wstring(indice));
      link->GetArguments(texto, MAX_PATH * 2);
      escrever_campo(L"Argumentos", texto);
      codigo = 0;
    }
    persistencia->Release();
  }
  link->Release();
  return codigo;
}

int esquema(const wchar_t* programa) {
  const auto caminho = utf16_para_utf8(programa);
  if (!caminho) {
    return 1;
  }
  for (const auto& valor : norva::tabela_de_registro(*caminho)) {
    const std::wstring dados = utf8_para_utf16(valor.dados);
    const auto tamanho = static_cast<DWORD>((dados.size() + 1) * sizeof(wchar_t));
    if (::RegSetKeyValueW(HKEY_CURRENT_USER, utf8_para_utf16(valor.chave).c_str(),
                          valor.nome.empty() ? nullptr : utf8_para_utf16(valor.nome).c_str(),
                          REG_SZ, dados.c_str(), tamanho) != ERROR_SUCCESS) {
      return 1;
    }
  }
  return 0;
}

int programa() {
  const auto nomes = norva::nomes_de_instancia_unica(norva::identidade::identificador);
  HWND janela = ::FindWindowW(utf8_para_utf16(nomes.classe_da_janela).c_str(),
                              utf8_para_utf16(nomes.titulo_da_janela).c_str());
  DWORD id = 0;
  if (janela == nullptr || ::GetWindowThreadProcessId(janela, &id) == 0) {
    return 1;
  }
  HANDLE processo = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (processo == nullptr) {
    return 1;
  }
  wchar_t caminho[MAX_PATH * 2] = {};
  DWORD tamanho = MAX_PATH * 2;
  const BOOL lido = ::QueryFullProcessImageNameW(processo, 0, caminho, &tamanho);
  ::CloseHandle(processo);
  if (lido == 0) {
    return 1;
  }
  escrever_campo(L"Programa", std::wstring_view{caminho, tamanho});
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    return 1;
  }
  const std::wstring_view ordem = argc > 1 ? argv[1] : L"";
  if (ordem == L"pastas" && argc == 2) {
    return pastas();
  }
  if (ordem == L"atalho" && argc == 3) {
    return atalho(argv[2]);
  }
  if (ordem == L"esquema" && argc == 3) {
    return esquema(argv[2]);
  }
  if (ordem == L"programa" && argc == 2) {
    return programa();
  }
  escrever(
      "uso: norva_sonda_instalador pastas | atalho ARQUIVO | esquema PROGRAMA | "
      "programa\n");
  return 64;
}
