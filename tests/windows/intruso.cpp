// Another program of the same desktop that takes the single-instance names, for the hand-over
// tests under Wine (which runs every process as one user, so the names are taken the ways
// another user or a lower integrity level would leave them):
//
//   norva_intruso antes-aberto ARQUIVO   before norva.exe starts: the plain mutex name, the
//                                        user's qualified one open to everyone, and the window
//   norva_intruso antes-fechado ARQUIVO  the same, with the qualified mutex closed to the user
//   norva_intruso depois ARQUIVO         the window only, once norva.exe runs
//
// The window has the hand-over class and title; every byte of a copy-data message that reaches
// it is appended to ARQUIVO. "pronto" goes to standard output once everything is held; the
// program ends when its standard input does.
#include <windows.h>
// After windows.h, whose types it takes.
#include <sddl.h>

#include <string>
#include <string_view>

#include "identidade.h"
#include "plataforma/windows/instancia_unica.h"
#include "plataforma/windows/instancia_verificada.h"
#include "plataforma/windows/utf16.h"

namespace {

using norva::windows::utf8_para_utf16;

std::wstring arquivo;

LRESULT CALLBACK tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_COPYDATA && l != 0) {
    const auto* copia = reinterpret_cast<const COPYDATASTRUCT*>(l);
    HANDLE saida = ::CreateFileW(arquivo.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD escritos = 0;
    ::WriteFile(saida, copia->lpData, copia->cbData, &escritos, nullptr);
    ::CloseHandle(saida);
    return TRUE;
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

HANDLE mutex_com(const std::wstring& nome, const std::wstring& descritor) {
  SECURITY_ATTRIBUTES atributos{sizeof atributos, nullptr, FALSE};
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          descritor.c_str(), SDDL_REVISION_1, &atributos.lpSecurityDescriptor, nullptr) == 0) {
    return nullptr;
  }
  HANDLE mutex = ::CreateMutexW(&atributos, TRUE, nome.c_str());
  ::LocalFree(atributos.lpSecurityDescriptor);
  return mutex;
}

DWORD WINAPI esperar_a_entrada(void* linha) {
  char lido[64];
  DWORD quantos = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), lido, sizeof lido, &quantos, nullptr) != 0 &&
         quantos > 0) {
  }
  ::PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(linha)), WM_QUIT, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    return 2;
  }
  const std::wstring_view modo = argv[1];
  arquivo = argv[2];
  const auto nomes = norva::nomes_de_instancia_unica(norva::identidade::identificador);
  if (modo != L"depois") {
    const auto usuario = norva::windows::usuario_atual();
    if (!usuario) {
      return 1;
    }
    // Open to everyone, as another user's object would be; or with an empty list, which lets
    // nobody in.
    const std::wstring descritor = modo == L"antes-aberto" ? L"D:P(A;;GA;;;WD)" : L"D:P";
    if (::CreateMutexW(nullptr, TRUE, utf8_para_utf16(nomes.mutex).c_str()) == nullptr ||
        mutex_com(norva::windows::nome_do_mutex_da_instancia(*usuario), descritor) == nullptr) {
      return 1;
    }
  }
  const std::wstring classe = utf8_para_utf16(nomes.classe_da_janela);
  WNDCLASSEXW registro{};
  registro.cbSize = sizeof registro;
  registro.lpfnWndProc = tratar;
  registro.hInstance = ::GetModuleHandleW(nullptr);
  registro.lpszClassName = classe.c_str();
  if (::RegisterClassExW(&registro) == 0 ||
      ::CreateWindowExW(WS_EX_TOOLWINDOW, classe.c_str(),
                        utf8_para_utf16(nomes.titulo_da_janela).c_str(), WS_POPUP, 0, 0, 0, 0,
                        nullptr, nullptr, registro.hInstance, nullptr) == nullptr) {
    return 1;
  }
  DWORD escritos = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "pronto\n", 7, &escritos, nullptr);
  auto* linha = reinterpret_cast<void*>(static_cast<UINT_PTR>(::GetCurrentThreadId()));
  ::CloseHandle(::CreateThread(nullptr, 0, esperar_a_entrada, linha, 0, nullptr));
  MSG mensagem{};
  while (::GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    ::DispatchMessageW(&mensagem);
  }
  return 0;
}
