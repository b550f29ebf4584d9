// The user's own single-instance names and the test of a hand-over window's process.
#include "plataforma/windows/instancia_verificada.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>

#include "nucleo.h"
#include "plataforma/windows/instancia_unica.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

struct liberar_local {
  void operator()(void* memoria) const { ::LocalFree(memoria); }
};

struct fechar_handle {
  void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using handle_nosso = std::unique_ptr<void, fechar_handle>;

// The token information of class `classe`, in a buffer of its own; empty when it cannot be read.
std::vector<unsigned char> informacao(HANDLE ficha, TOKEN_INFORMATION_CLASS classe) {
  DWORD tamanho = 0;
  ::GetTokenInformation(ficha, classe, nullptr, 0, &tamanho);
  std::vector<unsigned char> dados(tamanho);
  if (tamanho == 0 || ::GetTokenInformation(ficha, classe, dados.data(), tamanho, &tamanho) == 0) {
    return {};
  }
  return dados;
}

std::vector<unsigned char> copiar_sid(PSID sid) {
  const DWORD tamanho = ::GetLengthSid(sid);
  std::vector<unsigned char> copia(tamanho);
  ::CopySid(tamanho, copia.data(), sid);
  return copia;
}

// The last sub-authority of an integrity label's SID is its level (SECURITY_MANDATORY_…_RID).
DWORD nivel_do_rotulo(PSID rotulo) {
  const UCHAR quantos = *::GetSidSubAuthorityCount(rotulo);
  return quantos == 0 ? 0 : *::GetSidSubAuthority(rotulo, quantos - 1U);
}

// Who a process runs as: its user's SID, its default owner's and its integrity level.
struct credencial {
  std::vector<unsigned char> usuario;
  std::vector<unsigned char> dono;
  DWORD integridade = 0;
};

std::optional<credencial> credencial_do_processo(HANDLE processo) {
  HANDLE aberta = nullptr;
  if (::OpenProcessToken(processo, TOKEN_QUERY, &aberta) == 0) {
    return std::nullopt;
  }
  const handle_nosso ficha{aberta};
  const auto usuario = informacao(aberta, TokenUser);
  const auto dono = informacao(aberta, TokenOwner);
  const auto rotulo = informacao(aberta, TokenIntegrityLevel);
  if (usuario.empty() || dono.empty() || rotulo.empty()) {
    return std::nullopt;
  }
  // Each buffer starts with the structure it was written as.
  credencial c;
  c.usuario = copiar_sid(reinterpret_cast<const TOKEN_USER*>(usuario.data())->User.Sid);
  c.dono = copiar_sid(reinterpret_cast<const TOKEN_OWNER*>(dono.data())->Owner);
  c.integridade =
      nivel_do_rotulo(reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(rotulo.data())->Label.Sid);
  return c;
}

const std::optional<credencial>& credencial_propria() {
  static const std::optional<credencial> c = credencial_do_processo(::GetCurrentProcess());
  return c;
}

bool sid_igual(const std::vector<unsigned char>& a, PSID b) {
  return !a.empty() && b != nullptr && ::EqualSid(const_cast<unsigned char*>(a.data()), b) != 0;
}

// Only grants to the user; denials and audits give nobody anything.
bool so_o_usuario_entra(const ACL* lista, PSID usuario) {
  if (lista == nullptr) {
    return false;  // a missing list lets everyone in
  }
  for (DWORD i = 0; i < lista->AceCount; ++i) {
    void* entrada = nullptr;
    if (::GetAce(const_cast<ACL*>(lista), i, &entrada) == 0) {
      return false;
    }
    const auto* cabecalho = static_cast<const ACE_HEADER*>(entrada);
    if (cabecalho->AceType == ACCESS_DENIED_ACE_TYPE ||
        cabecalho->AceType == SYSTEM_AUDIT_ACE_TYPE) {
      continue;
    }
    if (cabecalho->AceType != ACCESS_ALLOWED_ACE_TYPE ||
        ::EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(entrada)->SidStart, usuario) == 0) {
      return false;
    }
  }
  return true;
}

// The object's integrity label, or medium when it carries none (the system's default).
DWORD nivel_do_objeto(const ACL* rotulos) {
  if (rotulos == nullptr) {
    return SECURITY_MANDATORY_MEDIUM_RID;
  }
  for (DWORD i = 0; i < rotulos->AceCount; ++i) {
    void* entrada = nullptr;
    if (::GetAce(const_cast<ACL*>(rotulos), i, &entrada) != 0 &&
        static_cast<const ACE_HEADER*>(entrada)->AceType == SYSTEM_MANDATORY_LABEL_ACE_TYPE) {
      return nivel_do_rotulo(&static_cast<SYSTEM_MANDATORY_LABEL_ACE*>(entrada)->SidStart);
    }
  }
  return SECURITY_MANDATORY_MEDIUM_RID;
}

// The path as the system resolves it: full, long names, without the "\\?\" prefix.
std::wstring normalizar(std::wstring_view caminho) {
  std::wstring texto{caminho};
  if (texto.starts_with(LR"(\\?\UNC\)")) {
    texto = LR"(\\)" + texto.substr(8);
  } else if (texto.starts_with(LR"(\\?\)")) {
    texto = texto.substr(4);
  }
  std::wstring completo(texto.size() + MAX_PATH, L'\0');
  DWORD escritos = ::GetFullPathNameW(texto.c_str(), static_cast<DWORD>(completo.size()),
                                      completo.data(), nullptr);
  if (escritos == 0 || escritos >= completo.size()) {
    return texto;
  }
  completo.resize(escritos);
  std::wstring longo(completo.size() + MAX_PATH, L'\0');
  escritos = ::GetLongPathNameW(completo.c_str(), longo.data(), static_cast<DWORD>(longo.size()));
  if (escritos == 0 || escritos >= longo.size()) {
    return completo;  // a file that is gone keeps the name it was given
  }
  longo.resize(escritos);
  return longo;
}

}  // namespace

std::optional<usuario_do_processo> usuario_atual() {
  const auto& c = credencial_propria();
  if (!c) {
    return std::nullopt;
  }
  wchar_t* texto = nullptr;
  if (::ConvertSidToStringSidW(const_cast<unsigned char*>(c->usuario.data()), &texto) == 0) {
    return std::nullopt;
  }
  const std::unique_ptr<void, liberar_local> guarda{texto};
  return usuario_do_processo{c->usuario, texto};
}

std::wstring nome_do_mutex_da_instancia(const usuario_do_processo& usuario) {
  const auto nomes = nomes_de_instancia_unica(identidade::identificador);
  return L"Local\\" + utf8_para_utf16(nomes.mutex) + L"-" + usuario.texto;
}

std::wstring descritor_so_do_usuario(const usuario_do_processo& usuario) {
  // Protected, so that nothing is inherited: all rights to the user, none to anyone else.
  return L"D:P(A;;GA;;;" + usuario.texto + L")";
}

bool eh_objeto_nosso(HANDLE objeto, const usuario_do_processo& usuario) {
  const auto& c = credencial_propria();
  PSID dono = nullptr;
  PACL lista = nullptr;
  PACL rotulos = nullptr;
  PSECURITY_DESCRIPTOR descritor = nullptr;
  if (!c || ::GetSecurityInfo(
                objeto, SE_KERNEL_OBJECT,
                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION,
                &dono, nullptr, &lista, &rotulos, &descritor) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, liberar_local> guarda{descritor};
  // The user, or the token's default owner, which is the administrators for an elevated one.
  const bool do_usuario = sid_igual(usuario.sid, dono) || sid_igual(c->dono, dono);
  const DWORD minimo = std::min<DWORD>(c->integridade, SECURITY_MANDATORY_MEDIUM_RID);
  return do_usuario && so_o_usuario_entra(lista, const_cast<unsigned char*>(usuario.sid.data())) &&
         nivel_do_objeto(rotulos) >= minimo;
}

bool mesmo_programa(std::wstring_view a, std::wstring_view b) {
  const std::wstring x = normalizar(a);
  const std::wstring y = normalizar(b);
  if (x.empty() || y.empty()) {
    return false;
  }
  return ::CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> programa_do_processo(HANDLE processo) {
  std::wstring caminho(MAX_PATH, L'\0');
  while (caminho.size() <= 32768) {
    auto tamanho = static_cast<DWORD>(caminho.size());
    if (::QueryFullProcessImageNameW(processo, 0, caminho.data(), &tamanho) != 0) {
      caminho.resize(tamanho);
      return caminho;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      return std::nullopt;
    }
    caminho.resize(caminho.size() * 2);
  }
  return std::nullopt;
}

bool eh_da_nossa_instancia(HWND janela, std::wstring_view programa) {
  DWORD id = 0;
  ::GetWindowThreadProcessId(janela, &id);
  const auto& propria = credencial_propria();
  if (id == 0 || !propria) {
    return false;
  }
  // Another user's process, or one of a higher level than ours, does not open at all.
  const handle_nosso processo{::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)};
  if (processo == nullptr) {
    return false;
  }
  const auto dele = credencial_do_processo(processo.get());
  const auto imagem = programa_do_processo(processo.get());
  return dele && imagem &&
         sid_igual(propria->usuario, const_cast<unsigned char*>(dele->usuario.data())) &&
         dele->integridade >= propria->integridade && mesmo_programa(*imagem, programa);
}

HWND janela_da_instancia(std::wstring_view programa) {
  const auto nomes = nomes_de_instancia_unica(identidade::identificador);
  const std::wstring classe = utf8_para_utf16(nomes.classe_da_janela);
  const std::wstring titulo = utf8_para_utf16(nomes.titulo_da_janela);
  // Every window of that class and title in turn: anyone can make one, and it may come first.
  HWND janela = nullptr;
  while ((janela = ::FindWindowExW(nullptr, janela, classe.c_str(), titulo.c_str())) != nullptr) {
    if (eh_da_nossa_instancia(janela, programa)) {
      return janela;
    }
  }
  return nullptr;
}

bool instancia_em_execucao(std::wstring_view programa) {
  return janela_da_instancia(programa) != nullptr;
}

bool pedir_para_a_instancia_sair(std::wstring_view programa, UINT prazo_ms) {
  HWND janela = janela_da_instancia(programa);
  DWORD_PTR resposta = 0;
  return janela != nullptr &&
         ::SendMessageTimeoutW(janela, WM_CLOSE, 0, 0, SMTO_NORMAL, prazo_ms, &resposta) != 0;
}

}  // namespace norva::windows
