// What Windows itself sees of the program, for the start-up tests under Wine:
//
//   norva_sonda versao ARQUIVO       the version resource's fields, as the Win32 version API
//                                    reads them, one "Campo=valor" line each
//   norva_sonda caixa TITULO SEGUNDOS the text of the message box with that title, once it
//                                    is shown (exit status 1 when none shows in time)
//   norva_sonda janela CLASSE SEGUNDOS the title of the top-level window of that class, once
//                                    it is visible
//   norva_sonda ocioso               holds a hidden window until it is ended, so that Wine's
//                                    desktop process, started once with no pipes of a test,
//                                    stays up for every program after it
//
// Output is UTF-8 with LF line ends, written past the C runtime's text mode.
#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "plataforma/windows/utf16.h"

namespace {

void escrever(std::string_view texto) {
  DWORD escritos = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), texto.data(), static_cast<DWORD>(texto.size()),
              &escritos, nullptr);
}

void escrever_linha(std::wstring_view texto) {
  escrever(norva::windows::utf16_para_utf8(texto).value_or("?"));
  escrever("\n");
}

int versao(const wchar_t* arquivo) {
  DWORD ignorado = 0;
  const DWORD tamanho = ::GetFileVersionInfoSizeW(arquivo, &ignorado);
  std::vector<unsigned char> dados(tamanho);
  if (tamanho == 0 || ::GetFileVersionInfoW(arquivo, 0, tamanho, dados.data()) == 0) {
    return 1;
  }
  void* valor = nullptr;
  UINT comprimento = 0;
  if (::VerQueryValueW(dados.data(), L"\\", &valor, &comprimento) != 0 &&
      comprimento >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixo = static_cast<const VS_FIXEDFILEINFO*>(valor);
    escrever_linha(L"Fixa=" + std::to_wstring(HIWORD(fixo->dwFileVersionMS)) + L"." +
                   std::to_wstring(LOWORD(fixo->dwFileVersionMS)) + L"." +
                   std::to_wstring(HIWORD(fixo->dwFileVersionLS)) + L"." +
                   std::to_wstring(LOWORD(fixo->dwFileVersionLS)));
  }
  // The table that the resource's translation entry names.
  if (::VerQueryValueW(dados.data(), L"\\VarFileInfo\\Translation", &valor, &comprimento) == 0 ||
      comprimento < 4) {
    return 1;
  }
  const auto* traducao = static_cast<const WORD*>(valor);
  wchar_t tabela[16];
  ::wsprintfW(tabela, L"%04x%04x", traducao[0], traducao[1]);
  for (const wchar_t* campo : {L"CompanyName", L"FileDescription", L"FileVersion",
                               L"LegalCopyright", L"ProductName", L"ProductVersion"}) {
    const std::wstring caminho = std::wstring{L"\\StringFileInfo\\"} + tabela + L"\\" + campo;
    if (::VerQueryValueW(dados.data(), caminho.c_str(), &valor, &comprimento) != 0) {
      escrever_linha(std::wstring{campo} + L"=" + static_cast<const wchar_t*>(valor));
    }
  }
  return 0;
}

// Looks once, then for up to `segundos` more, for the window that `achar` gives.
template <class busca>
HWND esperar(busca achar, int segundos) {
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds{segundos};
  for (;;) {
    if (HWND janela = achar(); janela != nullptr) {
      return janela;
    }
    if (std::chrono::steady_clock::now() >= prazo) {
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
  }
}

BOOL CALLBACK ao_ver_filho(HWND filho, LPARAM dados) {
  wchar_t classe[32] = {};
  ::GetClassNameW(filho, classe, 32);
  const int tamanho = ::GetWindowTextLengthW(filho);
  if (std::wstring_view{classe} == L"Static" && tamanho > 0) {
    std::wstring texto(static_cast<std::size_t>(tamanho) + 1, L'\0');
    texto.resize(static_cast<std::size_t>(::GetWindowTextW(filho, texto.data(), tamanho + 1)));
    *reinterpret_cast<std::wstring*>(dados) += texto;
  }
  return TRUE;
}

int caixa(const wchar_t* titulo, int segundos) {
  HWND achada = esperar([&] { return ::FindWindowW(L"#32770", titulo); }, segundos);
  if (achada == nullptr) {
    return 1;
  }
  std::wstring texto;
  ::EnumChildWindows(achada, ao_ver_filho, reinterpret_cast<LPARAM>(&texto));
  escrever_linha(texto);
  return 0;
}

int janela(const wchar_t* classe, int segundos) {
  HWND achada = esperar(
      [&]() -> HWND {
        HWND j = ::FindWindowW(classe, nullptr);
        return j != nullptr && ::IsWindowVisible(j) != 0 ? j : nullptr;
      },
      segundos);
  if (achada == nullptr) {
    return 1;
  }
  wchar_t titulo[256] = {};
  ::GetWindowTextW(achada, titulo, 256);
  escrever_linha(titulo);
  return 0;
}

int ocioso() {
  HWND janela = ::CreateWindowExW(0, L"STATIC", L"norva_sonda ocioso", 0, 0, 0, 0, 0, nullptr,
                                  nullptr, nullptr, nullptr);
  if (janela == nullptr) {
    return 1;
  }
  MSG mensagem{};
  while (::GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    ::DispatchMessageW(&mensagem);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view ordem = argc > 1 ? argv[1] : L"";
  if (ordem == L"versao" && argc == 3) {
    return versao(argv[2]);
  }
  if (ordem == L"caixa" && argc == 4) {
    return caixa(argv[2], std::stoi(argv[3]));
  }
  if (ordem == L"janela" && argc == 4) {
    return janela(argv[2], std::stoi(argv[3]));
  }
  if (ordem == L"ocioso" && argc == 2) {
    return ocioso();
  }
  escrever(
      "uso: norva_sonda versao ARQUIVO | caixa TITULO SEGUNDOS | janela CLASSE SEGUNDOS | "
      "ocioso\n");
  return 64;
}
