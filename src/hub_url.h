// Choosing the hub address once at start: accepted forms, config.json, and the sources in order.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "identidade.h"

namespace norva {

// The value of an environment variable; nullopt when it is not set.
using leitor_de_ambiente = std::function<std::optional<std::string>(std::string_view nome)>;

// The whole file when it is a regular file of the current user's that nobody else may write,
// of at most `limite` bytes; nullopt otherwise. Never waits on a FIFO or a device.
using leitor_de_arquivo = std::function<std::optional<std::string>(
    const std::filesystem::path& arquivo, std::size_t limite)>;

// A config.json holds one short object; anything larger is not ours.
inline constexpr std::size_t tamanho_maximo_da_config = std::size_t{64} * 1024;

// How long the two network steps may hold start-up back: a stalled resolver or a local port
// that never answers costs no more than this.
inline constexpr std::chrono::milliseconds prazo_da_resolucao_do_hub{1500};
inline constexpr std::chrono::milliseconds prazo_da_sonda_do_hub_local{250};

// The address chosen and where it came from, in words for a person reading the self-check:
// the variable's name, the config.json's path, or which default applied.
struct hub_escolhido {
  std::string endereco;
  std::string fonte;
};

// Where resolver_hub_url looks, injectable so that tests decide every answer. A source that
// could not be obtained is nullopt (or an empty callable) and its step is skipped.
struct fontes_do_hub {
  // The address an administrator's policy sets, already checked and in hub address form,
  // with the policy that set it; tried before every other source.
  std::function<std::optional<hub_escolhido>()> politica;
  leitor_de_ambiente ambiente;
  leitor_de_arquivo ler_arquivo;
  // The per-user local data folder; "Norva/config.json" is read inside it.
  std::optional<std::filesystem::path> pasta_do_usuario;
  std::optional<std::filesystem::path> pasta_do_programa;
  // Its parent is tried after it.
  std::optional<std::filesystem::path> pasta_de_trabalho;
  // True when the production host's name lookup for port 443 gave at least one address within
  // prazo_da_resolucao_do_hub.
  std::function<bool()> resolver_host_de_producao;
  // True when a TCP connection to 127.0.0.1 on this port completed within
  // prazo_da_sonda_do_hub_local.
  std::function<bool(int porta)> sondar_hub_local;
  int porta_do_hub_local = identidade::porta_do_hub_local;
};

// The candidate in hub address form, or nullopt when it is not an acceptable hub address.
std::optional<std::string> normalizar_hub_url(std::string_view candidato);

// The normalised `hub_url` (or `hubUrl`) of a config.json's text, or nullopt for a malformed
// text or one without an acceptable address.
std::optional<std::string> ler_config_de_texto(std::string_view conteudo);

// The same for the file, read through `ler`: nullopt too for a missing or unsafe file.
std::optional<std::string> ler_config(const std::filesystem::path& arquivo,
                                      const leitor_de_arquivo& ler);

// LOCALAPPDATA when set, otherwise $XDG_CONFIG_HOME, otherwise ~/.config.
std::optional<std::filesystem::path> pasta_local_do_usuario(const leitor_de_ambiente& ambiente);

// The first address that the sources yield; never fails.
hub_escolhido escolher_hub_url(const fontes_do_hub& fontes);
std::string resolver_hub_url(const fontes_do_hub& fontes);

}  // namespace norva
