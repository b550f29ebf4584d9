// The shell state record shared by every handler, created once at start-up.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "plataforma.h"

namespace norva {

// An optional text behind its own lock. Each operation holds the lock for itself alone,
// never across a call into the toolkit or another slot. A lock is released when its holder
// throws, so a slot cannot be left unusable.
class texto_protegido {
 public:
  void definir(std::string valor);
  std::optional<std::string> tomar();
  [[nodiscard]] bool tem_valor() const;
  // True when the slot held `valor` already; otherwise stores it and answers false.
  bool comparar_e_substituir(std::string_view valor);

 private:
  mutable std::mutex trava_;
  std::optional<std::string> valor_;
};

struct EstadoApp {
  explicit EstadoApp(std::string hub);
  EstadoApp(const EstadoApp&) = delete;
  EstadoApp& operator=(const EstadoApp&) = delete;

  const std::string hub_url;
  const std::string origem_do_hub;
  texto_protegido codigo_pendente;
  texto_protegido ultimo_codigo;
  texto_protegido verificador_app;
  std::atomic<bool> saindo{false};
};

// What every handler is given: the state and the toolkit behind the seam.
struct aplicativo {
  EstadoApp& estado;
  const plataforma& sistema;
};

}  // namespace norva
