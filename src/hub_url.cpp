// Choosing the hub address: accepted forms, the config.json reader and the order of sources.
#include "hub_url.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "texto.h"
#include "url/url.h"

namespace norva {

namespace {

constexpr std::string_view marca_de_ordem = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::string> normalizar_hub_url(std::string_view candidato) {
  // Until neither is left at the end: removing the slashes of "…/x /" exposes a space, and the
  // address must come out in hub form itself.
  std::string_view texto = candidato;
  for (std::size_t antes = texto.size() + 1; texto.size() != antes;) {
    antes = texto.size();
    texto = aparar_espacos(texto);
    while (!texto.empty() && texto.back() == '/') {
      texto.remove_suffix(1);
    }
  }
  if (texto.empty()) {
    return std::nullopt;
  }
  const auto endereco = url::parse(texto);
  if (!endereco || !endereco->host) {
    return std::nullopt;
  }
  // Other parts append "/entrar" and "/v1/saude"; behind a query or a fragment they would
  // not be paths at all.
  if (endereco->query || endereco->fragment) {
    return std::nullopt;
  }
  const std::string host = endereco->host_serialized();
  // A name ending in a dot is another origin to the engine than the same name without it: the
  // pages' connection sources, the hub's cookies and the sign-in's way back all name the
  // dotless form, so such a hub would never open. The dotless address names the same host.
  if (!host.empty() && host.back() == '.') {
    return std::nullopt;
  }
  if (endereco->scheme == "https") {
    return std::string{texto};
  }
  if (endereco->scheme == "http" && (host == "127.0.0.1" || host == "localhost")) {
    return std::string{texto};
  }
  return std::nullopt;
}

namespace {

// Reads the top-level object's hub key, refusing a second occurrence under either name and
// a value that is neither a string nor null. nlohmann::json itself would keep the last
// duplicate silently, hence the event interface.
class leitor_de_config final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::string> hub;

  bool null() override { return valor(true); }
  bool boolean(bool) override { return valor(false); }
  bool number_integer(number_integer_t) override { return valor(false); }
  bool number_unsigned(number_unsigned_t) override { return valor(false); }
  bool number_float(number_float_t, const string_t&) override { return valor(false); }
  bool binary(binary_t&) override { return valor(false); }
  bool string(string_t& texto) override {
    if (profundidade_ == 0) {
      return false;
    }
    if (aguardando_) {
      hub = texto;
      aguardando_ = false;
    }
    return true;
  }
  bool start_object(std::size_t) override {
    if (profundidade_ > 0 && !valor(false)) {
      return false;
    }
    ++profundidade_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (!valor(false)) {
      return false;
    }
    ++profundidade_;
    return true;
  }
  bool end_object() override { return fechar(); }
  bool end_array() override { return fechar(); }
  bool key(string_t& nome) override {
    if (profundidade_ == 1 && (nome == "hub_url" || nome == "hubUrl")) {
      if (++ocorrencias_ > 1) {
        return false;
      }
      aguardando_ = true;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Any value other than a string; `nulo` for null, the one other value the key may hold.
  bool valor(bool nulo) {
    if (profundidade_ == 0) {
      return false;  // the top level must be an object
    }
    if (aguardando_) {
      aguardando_ = false;
      return nulo;
    }
    return true;
  }
  bool fechar() {
    --profundidade_;
    return true;
  }

  int profundidade_ = 0;
  int ocorrencias_ = 0;
  bool aguardando_ = false;
};

}  // namespace

std::optional<std::string> ler_config_de_texto(std::string_view conteudo) {
  // nlohmann::json skips a byte-order mark and stops reading at a NUL byte, so text after
  // one would pass unseen; neither belongs in the file.
  if (conteudo.size() > tamanho_maximo_da_config || conteudo.starts_with(marca_de_ordem) ||
      conteudo.find('\0') != std::string_view::npos || !eh_utf8_valido(conteudo)) {
    return std::nullopt;
  }
  leitor_de_config leitor;
  try {
    // Strict: anything after the object but space, tab, LF or CR is an error; no comments.
    const bool estrito = true;
    const bool ignorar_comentarios = false;
    if (!nlohmann::json::sax_parse(conteudo, &leitor, nlohmann::json::input_format_t::json, estrito,
                                   ignorar_comentarios)) {
      return std::nullopt;
    }
  } catch (...) {
    return std::nullopt;
  }
  if (!leitor.hub) {
    return std::nullopt;
  }
  return normalizar_hub_url(*leitor.hub);
}

std::optional<std::string> ler_config(const std::filesystem::path& arquivo,
                                      const leitor_de_arquivo& ler) {
  if (!ler) {
    return std::nullopt;
  }
  const auto conteudo = ler(arquivo, tamanho_maximo_da_config);
  return conteudo ? ler_config_de_texto(*conteudo) : std::nullopt;
}

namespace {

std::optional<std::string> variavel(const leitor_de_ambiente& ambiente, std::string_view nome) {
  if (!ambiente) {
    return std::nullopt;
  }
  auto valor = ambiente(nome);
  if (!valor || valor->empty()) {
    return std::nullopt;
  }
  return valor;
}

// The folder's parent, or nullopt for the root.
std::optional<std::filesystem::path> pasta_acima(std::filesystem::path pasta) {
  if (!pasta.has_filename()) {
    pasta = pasta.parent_path();  // "/a/b/" names "/a/b"
  }
  auto acima = pasta.parent_path();
  if (acima.empty() || acima == pasta) {
    return std::nullopt;
  }
  return acima;
}

std::optional<std::string> ler_config_em(const std::optional<std::filesystem::path>& pasta,
                                         const leitor_de_arquivo& ler) {
  if (!pasta) {
    return std::nullopt;
  }
  return ler_config(*pasta / "config.json", ler);
}

hub_escolhido escolha_padrao(const fontes_do_hub& fontes) {
  if (fontes.resolver_host_de_producao && fontes.resolver_host_de_producao()) {
    return {std::string{identidade::hub_de_producao}, "padrão: o nome do hub de produção resolveu"};
  }
  if (fontes.sondar_hub_local && fontes.sondar_hub_local(fontes.porta_do_hub_local)) {
    return {"http://127.0.0.1:" + std::to_string(fontes.porta_do_hub_local),
            "padrão: o hub local respondeu"};
  }
  return {std::string{identidade::hub_de_producao}, "padrão: nenhum hub encontrado"};
}

}  // namespace

std::optional<std::filesystem::path> pasta_local_do_usuario(const leitor_de_ambiente& ambiente) {
  if (auto local = variavel(ambiente, "LOCALAPPDATA")) {
    return std::filesystem::path{*local};
  }
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG base directories say.
  if (auto xdg = variavel(ambiente, "XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
    return std::filesystem::path{*xdg};
  }
  if (auto casa = variavel(ambiente, "HOME")) {
    return std::filesystem::path{*casa} / ".config";
  }
  return std::nullopt;
}

hub_escolhido escolher_hub_url(const fontes_do_hub& fontes) {
  if (fontes.politica) {
    if (auto hub = fontes.politica()) {
      return std::move(*hub);
    }
  }
  if (auto valor = variavel(fontes.ambiente, "NORVA_HUB_URL"); valor && eh_utf8_valido(*valor)) {
    if (auto hub = normalizar_hub_url(*valor)) {
      return {*hub, "NORVA_HUB_URL"};
    }
  }
  std::optional<std::filesystem::path> pasta_norva;
  if (fontes.pasta_do_usuario) {
    pasta_norva = *fontes.pasta_do_usuario / "Norva";
  }
  std::optional<std::filesystem::path> acima;
  if (fontes.pasta_de_trabalho) {
    acima = pasta_acima(*fontes.pasta_de_trabalho);
  }
  const std::optional<std::filesystem::path>* pastas[] = {&pasta_norva, &fontes.pasta_do_programa,
                                                          &fontes.pasta_de_trabalho, &acima};
  for (const auto* pasta : pastas) {
    if (auto hub = ler_config_em(*pasta, fontes.ler_arquivo)) {
      // UTF-8 on every platform: string() would be the ANSI code page on Windows.
      const auto caminho = (**pasta / "config.json").u8string();
      return {*hub, std::string{caminho.begin(), caminho.end()}};
    }
  }
  return escolha_padrao(fontes);
}

std::string resolver_hub_url(const fontes_do_hub& fontes) {
  return escolher_hub_url(fontes).endereco;
}

}  // namespace norva
