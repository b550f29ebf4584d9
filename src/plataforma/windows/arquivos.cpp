// Reads a small file of the user's own, checking the opened file's owner and access list.
#include "plataforma/windows/arquivos.h"

#include <aclapi.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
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

namespace {

std::optional<std::string> ler_se_confiavel(const std::filesystem::path& arquivo,
                                            std::size_t limite,
                                            const windows::marca_da_web* marcado) {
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
      !eh_do_usuario_e_so_dele(aberto.h) || (marcado != nullptr && (*marcado)(aberto.h, arquivo))) {
    return std::nullopt;
  }
  return windows::ler_ate_o_fim(aberto.h, limite);
}

// The folder without a trailing separator, as the file system resolves it.
std::wstring pasta_normal(const std::filesystem::path& pasta) {
  std::filesystem::path p = pasta.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) {
    p = p.parent_path();
  }
  std::wstring completo(p.native().size() + MAX_PATH, L'\0');
  const DWORD escritos =
      ::GetFullPathNameW(p.c_str(), static_cast<DWORD>(completo.size()), completo.data(), nullptr);
  if (escritos == 0 || escritos >= completo.size()) {
    return p.native();
  }
  completo.resize(escritos);
  return completo;
}

bool mesma_pasta(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::wstring x = pasta_normal(a);
  const std::wstring y = pasta_normal(b);
  return ::CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

constexpr std::wstring_view fluxo_da_marca = L":Zone.Identifier:$DATA";

}  // namespace

std::optional<std::string> ler_arquivo_confiavel(const std::filesystem::path& arquivo,
                                                 std::size_t limite) {
  return ler_se_confiavel(arquivo, limite, nullptr);
}

bool windows::fluxos_tem_marca_da_web(const void* lista, std::size_t tamanho) {
  const auto* inicio = static_cast<const unsigned char*>(lista);
  std::size_t posicao = 0;
  while (tamanho - posicao >= offsetof(FILE_STREAM_INFO, StreamName)) {
    FILE_STREAM_INFO registro{};
    std::memcpy(&registro, inicio + posicao, offsetof(FILE_STREAM_INFO, StreamName));
    const std::size_t nome_em = posicao + offsetof(FILE_STREAM_INFO, StreamName);
    if (registro.StreamNameLength % sizeof(wchar_t) != 0 ||
        registro.StreamNameLength > tamanho - nome_em) {
      return true;
    }
    std::wstring nome(registro.StreamNameLength / sizeof(wchar_t), L'\0');
    std::memcpy(nome.data(), inicio + nome_em, registro.StreamNameLength);
    // Stream names compare without case, as the file's own name does.
    if (::CompareStringOrdinal(nome.data(), static_cast<int>(nome.size()), fluxo_da_marca.data(),
                               static_cast<int>(fluxo_da_marca.size()), TRUE) == CSTR_EQUAL) {
      return true;
    }
    if (registro.NextEntryOffset == 0) {
      return false;
    }
    if (registro.NextEntryOffset > tamanho - posicao ||
        registro.NextEntryOffset < offsetof(FILE_STREAM_INFO, StreamName)) {
      return true;
    }
    posicao += registro.NextEntryOffset;
  }
  return tamanho != 0;
}

bool windows::tem_marca_da_web(HANDLE aberto, const std::filesystem::path& arquivo) {
  // FILE_STREAM_INFO is 8-byte aligned.
  std::vector<LONGLONG> lista(512);
  for (;;) {
    const auto tamanho = static_cast<DWORD>(lista.size() * sizeof(LONGLONG));
    if (::GetFileInformationByHandleEx(aberto, FileStreamInfo, lista.data(), tamanho) != 0) {
      return fluxos_tem_marca_da_web(lista.data(), tamanho);
    }
    const DWORD erro = ::GetLastError();
    if (erro == ERROR_HANDLE_EOF) {
      return false;  // no stream at all
    }
    const bool maior = erro == ERROR_MORE_DATA || erro == ERROR_INSUFFICIENT_BUFFER;
    if (!maior || lista.size() >= std::size_t{128} * 1024) {
      if (erro != ERROR_INVALID_FUNCTION && erro != ERROR_INVALID_PARAMETER &&
          erro != ERROR_NOT_SUPPORTED) {
        return true;  // a list that cannot be read cannot show the file is clean
      }
      break;
    }
    lista.resize(lista.size() * 2);
  }
  // The file system lists no streams, but may still open one by name.
  const std::wstring fluxo = arquivo.native() + L":Zone.Identifier";
  const windows::arquivo_aberto marca{::CreateFileW(
      fluxo.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  return marca.h != INVALID_HANDLE_VALUE;
}

leitor_de_arquivo windows::leitor_de_config(std::optional<std::filesystem::path> pasta_de_trabalho,
                                            marca_da_web marcado) {
  return [trabalho = std::move(pasta_de_trabalho), marcado = std::move(marcado)](
             const std::filesystem::path& arquivo, std::size_t limite) {
    bool baixavel = false;
    if (trabalho) {
      const std::filesystem::path pasta = arquivo.parent_path();
      std::filesystem::path acima = trabalho->lexically_normal();
      if (!acima.has_filename() && acima.has_relative_path()) {
        acima = acima.parent_path();
      }
      acima = acima.parent_path();
      baixavel = mesma_pasta(pasta, *trabalho) || mesma_pasta(pasta, acima);
    }
    return ler_se_confiavel(arquivo, limite, baixavel ? &marcado : nullptr);
  };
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
