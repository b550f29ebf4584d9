// The shell state record shared by every handler, created once at start-up.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "plataforma.h"
#include "url/url.h"

namespace norva {

// An optional text behind its own lock. Each operation holds the lock for itself alone,
// never across a call into the toolkit or another slot. A lock is released when its holder
// throws, so a slot cannot be left unusable.
class texto_protegido {
 public:
  void definir(std::string valor);
  std::optional<std::string> tomar();
  [[nodiscard]] std::optional<std::string> ler() const;
  [[nodiscard]] bool tem_valor() const;
  // True when the slot held `valor` already; otherwise stores it and answers false.
  bool comparar_e_substituir(std::string_view valor);

 private:
  mutable std::mutex trava_;
  std::optional<std::string> valor_;
};

struct EstadoApp {
  explicit EstadoApp(std::string endereco_do_hub);
  EstadoApp(const EstadoApp&) = delete;
  EstadoApp& operator=(const EstadoApp&) = delete;

  // The hub address as resolved, its record parsed once beside it (nullopt only for a text
  // that is no address, which the resolution never gives), and its origin key.
  const std::string hub_url;
  const std::optional<url::url_record> hub;
  const std::string origem_do_hub;
  texto_protegido codigo_pendente;
  texto_protegido ultimo_codigo;
  texto_protegido verificador_app;
  // The context label last set, as it was given: a title bar that missed it gets it back.
  texto_protegido contexto_atual;
  std::atomic<bool> saindo{false};
};

// What every handler is given: the state and the toolkit behind the seam.
struct aplicativo {
  EstadoApp& estado;
  const plataforma& sistema;
};

}  // namespace norva
