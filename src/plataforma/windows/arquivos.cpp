// Reads a small file of the user's own, checking the opened file's owner and access list.
#include "plataforma/windows/arquivos.h"

#include <aclapi.h>
#include <windows.h>

#include <memory>
#include <vector>

namespace norva {

namespace {

struct liberar_local {
  void operator()(void* memoria) const { ::LocalFree(memoria); }
};

// The SID of the user this process runs as, in a buffer of its own.
std::vector<unsigned char> sid_do_usuario() {
  HANDLE ficha = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &ficha)) {
    return {};
  }
  DWORD tamanho = 0;
  ::GetTokenInformation(ficha, TokenUser, nullptr, 0, &tamanho);
  std::vector<unsigned char> dados(tamanho);
  std::vector<unsigned char> sid;
  if (tamanho != 0 &&
      ::GetTokenInformation(ficha, TokenUser, dados.data(), tamanho, &tamanho) != 0) {
    // TOKEN_USER starts the buffer it was written into.
    const auto* usuario = reinterpret_cast<const TOKEN_USER*>(dados.data());
    const DWORD tamanho_do_sid = ::GetLengthSid(usuario->User.Sid);
    sid.resize(tamanho_do_sid);
    ::CopySid(tamanho_do_sid, sid.data(), usuario->User.Sid);
  }
  ::CloseHandle(ficha);
  return sid;
}

// Whoever may write the user's own files without being someone else: the user (also as the
// owner's stand-in), the system and the administrators.
bool pode_escrever_sem_ser_outro(PSID sid, PSID usuario) {
  return ::EqualSid(sid, usuario) != 0 || ::IsWellKnownSid(sid, WinLocalSystemSid) != 0 ||
         ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) != 0 ||
         ::IsWellKnownSid(sid, WinCreatorOwnerRightsSid) != 0;
}

// Rights that change the file's text or who may change it.
constexpr ACCESS_MASK direitos_de_escrita =
    FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// True when no entry of the list lets anyone else write. A missing list lets everyone.
bool so_os_nossos_escrevem(const ACL* lista, PSID usuario) {
  if (lista == nullptr) {
    return false;
  }
  for (DWORD i = 0; i < lista->AceCount; ++i) {
    void* entrada = nullptr;
    if (::GetAce(const_cast<ACL*>(lista), i, &entrada) == 0) {
      return false;
    }
    const auto* cabecalho = static_cast<const ACE_HEADER*>(entrada);
    // Entries that only pass to files created later, and denials, give nobody this file.
    if ((cabecalho->AceFlags & INHERIT_ONLY_ACE) != 0 ||
        cabecalho->AceType == ACCESS_DENIED_ACE_TYPE ||
        cabecalho->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE ||
        cabecalho->AceType == SYSTEM_AUDIT_ACE_TYPE ||
        cabecalho->AceType == SYSTEM_MANDATORY_LABEL_ACE_TYPE) {
      continue;
    }
    if (cabecalho->AceType != ACCESS_ALLOWED_ACE_TYPE &&
        cabecalho->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
      return false;  // a grant of a form that files do not use: not ours to trust
    }
    // Both forms hold the mask and then the SID, as ACCESS_ALLOWED_ACE does.
    auto* permitido = static_cast<ACCESS_ALLOWED_ACE*>(entrada);
    if ((permitido->Mask & direitos_de_escrita) != 0 &&
        !pode_escrever_sem_ser_outro(&permitido->SidStart, usuario)) {
      return false;
    }
  }
  return true;
}

// A shared folder may hold someone else's file, which would send the user's sign-in codes to
// a hub of their choosing.
bool eh_do_usuario_e_so_dele(HANDLE h) {
  auto usuario = sid_do_usuario();
  if (usuario.empty()) {
    return false;
  }
  PSECURITY_DESCRIPTOR descritor = nullptr;
  if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, nullptr, nullptr, &descritor) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, liberar_local> guarda{descritor};
  return windows::eh_so_do_usuario(descritor, usuario.data());
}

}  // namespace

bool windows::eh_so_do_usuario(PSECURITY_DESCRIPTOR descritor, PSID usuario) {
  PSID dono = nullptr;
  BOOL dono_padrao = FALSE;
  BOOL tem_lista = FALSE;
  PACL lista = nullptr;
  BOOL lista_padrao = FALSE;
  if (::GetSecurityDescriptorOwner(descritor, &dono, &dono_padrao) == 0 ||
      ::GetSecurityDescriptorDacl(descritor, &tem_lista, &lista, &lista_padrao) == 0) {
    return false;
  }
  return dono != nullptr && ::EqualSid(dono, usuario) != 0 && tem_lista != 0 &&
         so_os_nossos_escrevem(lista, usuario);
}

std::optional<std::string> ler_arquivo_confiavel(const std::filesystem::path& arquivo,
                                                 std::size_t limite) {
  // Shared with writers and deleters, as a POSIX read would be. The checks use the opened file
  // itself, so it cannot be swapped in between; a pipe server under that name gets no right
  // to act as the user.
  const windows::arquivo_aberto aberto{::CreateFileW(
      arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr)};
  if (aberto.h == INVALID_HANDLE_VALUE || ::GetFileType(aberto.h) != FILE_TYPE_DISK) {
    return std::nullopt;  // missing, a folder, a pipe or a device
  }
  BY_HANDLE_FILE_INFORMATION dados{};
  if (::GetFileInformationByHandle(aberto.h, &dados) == 0 ||
      (dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !eh_do_usuario_e_so_dele(aberto.h)) {
    return std::nullopt;
  }
  return windows::ler_ate_o_fim(aberto.h, limite);
}

std::optional<std::string> windows::ler_ate_o_fim(HANDLE h, std::size_t limite) {
  std::string conteudo;
  char bloco[4096];
  while (conteudo.size() <= limite) {
    DWORD lidos = 0;
    if (::ReadFile(h, bloco, sizeof bloco, &lidos, nullptr) == 0) {
      return std::nullopt;
    }
    if (lidos == 0) {
      return conteudo;
    }
    conteudo.append(bloco, lidos);
  }
  return std::nullopt;
}

}  // namespace norva
