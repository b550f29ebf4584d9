// Reads the policy key of each hive with RegQueryValueExW; the rules decide what counts.
#include "plataforma/windows/politicas_do_sistema.h"

#include <windows.h>

#include <cstring>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

std::string nome_do_tipo(DWORD tipo) {
  switch (tipo) {
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    case REG_DWORD:
      return "REG_DWORD";
    case REG_QWORD:
      return "REG_QWORD";
    case REG_BINARY:
      return "REG_BINARY";
    default:
      return "registro " + std::to_string(tipo);
  }
}

std::optional<dado_de_politica> ler_valor(HKEY chave, const politica& p) {
  const std::wstring nome = utf8_para_utf16(p.nome);
  DWORD tipo = 0;
  DWORD tamanho = 0;
  if (::RegQueryValueExW(chave, nome.c_str(), nullptr, &tipo, nullptr, &tamanho) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const DWORD esperado = p.tipo == tipo_de_politica::texto ? REG_SZ : REG_DWORD;
  if (tipo != esperado) {
    return tipo_errado{nome_do_tipo(tipo)};
  }
  // Room for a terminator that the value may lack.
  std::wstring dados((tamanho / sizeof(wchar_t)) + 2, L'\0');
  auto lidos = static_cast<DWORD>(dados.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(chave, nome.c_str(), nullptr, &tipo, reinterpret_cast<BYTE*>(dados.data()),
                         &lidos) != ERROR_SUCCESS ||
      tipo != esperado) {
    return std::nullopt;
  }
  if (tipo == REG_DWORD) {
    if (lidos != sizeof(DWORD)) {
      return tipo_errado{"REG_DWORD de " + std::to_string(lidos) + " bytes"};
    }
    DWORD numero = 0;
    std::memcpy(&numero, dados.data(), sizeof numero);
    return std::uint32_t{numero};
  }
  dados.resize(lidos / sizeof(wchar_t));
  while (!dados.empty() && dados.back() == L'\0') {
    dados.pop_back();
  }
  auto texto = utf16_para_utf8(dados);
  if (!texto) {
    return tipo_errado{"REG_SZ que não é Unicode"};
  }
  return std::move(*texto);
}

void escrever_no_erro_padrao(std::string_view linha) {
  HANDLE erro = ::GetStdHandle(STD_ERROR_HANDLE);
  if (erro == nullptr || erro == INVALID_HANDLE_VALUE) {
    return;
  }
  const std::string texto = std::string{linha} + "\n";
  DWORD escritos = 0;
  ::WriteFile(erro, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
}

}  // namespace

std::vector<fonte_de_politicas> ler_politicas_do_registro() {
  const struct {
    HKEY raiz;
    const char* nome;
  } raizes[] = {{HKEY_LOCAL_MACHINE, "HKLM"}, {HKEY_CURRENT_USER, "HKCU"}};
  const std::wstring caminho = utf8_para_utf16(chave_das_politicas);
  std::vector<fonte_de_politicas> fontes;
  for (const auto& r : raizes) {
    HKEY chave = nullptr;
    if (::RegOpenKeyExW(r.raiz, caminho.c_str(), 0, KEY_QUERY_VALUE, &chave) != ERROR_SUCCESS) {
      continue;
    }
    fonte_de_politicas fonte{
        std::string{r.nome} + "\\" + std::string{chave_das_politicas}, {}, std::nullopt};
    for (const auto& p : tabela_de_politicas) {
      if (auto valor = ler_valor(chave, p)) {
        fonte.valores.emplace(std::string{p.nome}, std::move(*valor));
      }
    }
    ::RegCloseKey(chave);
    fontes.push_back(std::move(fonte));
  }
  return fontes;
}

std::optional<hub_escolhido> hub_url_da_politica_do_windows() {
  return hub_url_das_politicas(ler_politicas_do_registro(), escrever_no_erro_padrao);
}

bool sso_da_politica_do_windows() {
  return sso_com_conta_do_windows(ler_politicas_do_registro(), escrever_no_erro_padrao);
}

}  // namespace norva::windows
