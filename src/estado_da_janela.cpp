// Reads and writes the window state file's JSON and keeps a saved window on a visible monitor.
#include "estado_da_janela.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace norva {

namespace {

using json = nlohmann::json;

// The title bar strip that the user grabs to move the window, and how much of it must show.
constexpr long long altura_da_faixa = 40;
constexpr long long largura_visivel_da_faixa = 100;

std::optional<int> inteiro(const json& entrada, const char* campo, long long minimo) {
  const auto it = entrada.find(campo);
  if (it == entrada.end() || !it->is_number_integer()) return std::nullopt;
  long long valor = 0;
  if (it->is_number_unsigned()) {
    const auto sem_sinal = it->get<std::uint64_t>();
    if (sem_sinal > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return std::nullopt;
    }
    valor = static_cast<long long>(sem_sinal);
  } else {
    valor = it->get<std::int64_t>();
  }
  if (valor < minimo || valor > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(valor);
}

std::optional<bool> logico(const json& entrada, const char* campo) {
  const auto it = entrada.find(campo);
  if (it == entrada.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<estado_da_janela> ler_entrada(const json& entrada) {
  if (!entrada.is_object()) return std::nullopt;
  constexpr long long menor_int = std::numeric_limits<int>::min();
  const auto largura = inteiro(entrada, "width", 1);
  const auto altura = inteiro(entrada, "height", 1);
  const auto x = inteiro(entrada, "x", menor_int);
  const auto y = inteiro(entrada, "y", menor_int);
  const auto maximizada = logico(entrada, "maximized");
  if (!largura || !altura || !x || !y || !maximizada) return std::nullopt;
  estado_da_janela estado;
  estado.largura = *largura;
  estado.altura = *altura;
  estado.x = *x;
  estado.y = *y;
  estado.x_anterior = inteiro(entrada, "prev_x", menor_int).value_or(*x);
  estado.y_anterior = inteiro(entrada, "prev_y", menor_int).value_or(*y);
  estado.maximizada = *maximizada;
  estado.visivel = logico(entrada, "visible").value_or(true);
  estado.decorada = logico(entrada, "decorated").value_or(false);
  estado.tela_cheia = logico(entrada, "fullscreen").value_or(false);
  return estado;
}

long long sobreposicao(long long inicio_a, long long fim_a, long long inicio_b, long long fim_b) {
  return std::max(0LL, std::min(fim_a, fim_b) - std::max(inicio_a, inicio_b));
}

bool faixa_alcancavel(const retangulo_de_tela& janela, const retangulo_de_tela& area) {
  const long long topo = janela.y;
  const bool cabe_na_vertical =
      topo >= area.y && topo + altura_da_faixa <= 0LL + area.y + area.altura;
  const long long largura =
      sobreposicao(janela.x, 0LL + janela.x + janela.largura, area.x, 0LL + area.x + area.largura);
  return cabe_na_vertical &&
         largura >= std::min<long long>(janela.largura, largura_visivel_da_faixa);
}

long long area_em_comum(const retangulo_de_tela& a, const retangulo_de_tela& b) {
  return sobreposicao(a.x, 0LL + a.x + a.largura, b.x, 0LL + b.x + b.largura) *
         sobreposicao(a.y, 0LL + a.y + a.altura, b.y, 0LL + b.y + b.altura);
}

// Pulls [inicio, inicio + medida) inside [limite, limite + extensao); the start wins when it
// cannot fit.
int puxar_para_dentro(int inicio, int medida, int limite, int extensao) {
  const long long maximo = std::max(0LL + limite, 0LL + limite + extensao - medida);
  return static_cast<int>(std::clamp(0LL + inicio, 0LL + limite, maximo));
}

}  // namespace

estados_das_janelas ler_estados(std::string_view texto) {
  estados_das_janelas estados;
  const json documento = json::parse(texto, nullptr, false);
  if (!documento.is_object()) return estados;
  for (const auto& [rotulo, entrada] : documento.items()) {
    if (auto estado = ler_entrada(entrada)) estados.emplace(rotulo, *estado);
  }
  return estados;
}

std::string escrever_estados(const estados_das_janelas& estados) {
  json documento = json::object();
  for (const auto& [rotulo, e] : estados) {
    documento[rotulo] = {{"width", e.largura},
                         {"height", e.altura},
                         {"x", e.x},
                         {"y", e.y},
                         {"prev_x", e.x_anterior},
                         {"prev_y", e.y_anterior},
                         {"maximized", e.maximizada},
                         {"visible", e.visivel},
                         {"decorated", e.decorada},
                         {"fullscreen", e.tela_cheia}};
  }
  return documento.dump(2) + "\n";
}

retangulo_de_tela manter_em_monitor_visivel(retangulo_de_tela janela,
                                            std::span<const retangulo_de_tela> areas,
                                            retangulo_de_tela minimo) {
  janela.largura = std::max(janela.largura, minimo.largura);
  janela.altura = std::max(janela.altura, minimo.altura);
  if (areas.empty()) return janela;
  const auto mais_sobreposta =
      std::max_element(areas.begin(), areas.end(),
                       [&janela](const retangulo_de_tela& a, const retangulo_de_tela& b) {
                         return area_em_comum(janela, a) < area_em_comum(janela, b);
                       });
  const retangulo_de_tela& area =
      area_em_comum(janela, *mais_sobreposta) > 0 ? *mais_sobreposta : areas[0];
  janela.largura = std::min(janela.largura, std::max(area.largura, minimo.largura));
  janela.altura = std::min(janela.altura, std::max(area.altura, minimo.altura));
  const bool alcancavel =
      std::any_of(areas.begin(), areas.end(),
                  [&janela](const retangulo_de_tela& a) { return faixa_alcancavel(janela, a); });
  if (alcancavel) return janela;
  janela.x = puxar_para_dentro(janela.x, janela.largura, area.x, area.largura);
  janela.y = puxar_para_dentro(janela.y, janela.altura, area.y, area.altura);
  return janela;
}

void seguir_janela(estado_da_janela& e, const amostra_da_janela& a) {
  if (!a.mapeada) {
    return;
  }
  if (a.posiciona) {
    e.x = a.x;
    e.y = a.y;
  }
  if (!a.estado_conhecido || a.minimizada) {
    return;
  }
  e.maximizada = a.maximizada;
  e.tela_cheia = a.tela_cheia;
  if (a.maximizada || a.tela_cheia || a.retirada) {
    return;
  }
  e.largura = a.largura;
  e.altura = a.altura;
  if (a.posiciona) {
    e.x_anterior = e.x;
    e.y_anterior = e.y;
  }
}

std::optional<abertura_da_janela> abrir_janela_salva(seguimento_da_janela& s,
                                                     std::optional<std::string> texto,
                                                     retangulo_de_tela tamanho_inicial,
                                                     std::span<const retangulo_de_tela> areas,
                                                     retangulo_de_tela minimo) {
  if (texto) {
    s.texto_no_disco = std::move(*texto);
    s.estados = ler_estados(s.texto_no_disco);
  }
  s.atual.largura = tamanho_inicial.largura;
  s.atual.altura = tamanho_inicial.altura;
  const auto salvo = s.estados.find(rotulo_da_janela_principal);
  if (salvo == s.estados.end()) {
    return std::nullopt;
  }
  s.atual = salvo->second;
  const retangulo_de_tela pedido{s.atual.x_anterior, s.atual.y_anterior, s.atual.largura,
                                 s.atual.altura};
  const auto r = manter_em_monitor_visivel(pedido, areas, minimo);
  s.atual.largura = r.largura;
  s.atual.altura = r.altura;
  s.atual.x_anterior = r.x;
  s.atual.y_anterior = r.y;
  return abertura_da_janela{r, s.atual.maximizada};
}

namespace {

// Logical pixels at `escala` in the desktop's, rounded and kept in an int.
int na_escala(double logico, double escala) {
  constexpr double menor = std::numeric_limits<int>::min();
  constexpr double maior = std::numeric_limits<int>::max();
  const double valor = logico * escala;
  if (!std::isfinite(valor)) {
    return 0;
  }
  return static_cast<int>(std::clamp(std::round(valor), menor, maior));
}

}  // namespace

std::optional<retangulo_de_tela> area_mais_proxima(const retangulo_de_tela& janela,
                                                   std::span<const retangulo_de_tela> areas) {
  // How far apart along one axis two spans are; less than 0 by how much they overlap. In double:
  // a saved file's values may be anything an int holds.
  const auto distancia = [](double a, double tamanho_a, double b, double tamanho_b) {
    return std::max(a, b) - std::min(a + tamanho_a, b + tamanho_b);
  };
  const retangulo_de_tela* melhor = nullptr;
  double menor = 0;
  for (const auto& area : areas) {
    const double dx = distancia(janela.x, janela.largura, area.x, area.largura);
    const double dy = distancia(janela.y, janela.altura, area.y, area.altura);
    // Overlapping: the larger the common area, the nearer; apart: the squared gap.
    const double d = dx < 0 && dy < 0 ? -(dx * dy)
                                      : std::max(dx, 0.0) * std::max(dx, 0.0) +
                                            std::max(dy, 0.0) * std::max(dy, 0.0);
    if (melhor == nullptr || d < menor) {
      melhor = &area;
      menor = d;
    }
  }
  return melhor != nullptr ? std::optional{*melhor} : std::nullopt;
}

abertura_da_janela abrir_na_escala(const estado_da_janela* salvo, double escala,
                                   std::span<const retangulo_de_tela> areas,
                                   retangulo_de_tela tamanho_inicial, retangulo_de_tela minimo) {
  retangulo_de_tela pedido;
  if (salvo != nullptr) {
    pedido = {salvo->x_anterior, salvo->y_anterior, na_escala(salvo->largura, escala),
              na_escala(salvo->altura, escala)};
  } else {
    const retangulo_de_tela principal = areas.empty() ? tamanho_inicial : areas.front();
    const int largura = na_escala(tamanho_inicial.largura, escala);
    const int altura = na_escala(tamanho_inicial.altura, escala);
    // Centred with the size that fits; a larger one starts at the area's corner.
    pedido = {principal.x + std::max(0, (principal.largura - largura) / 2),
              principal.y + std::max(0, (principal.altura - altura) / 2), largura, altura};
  }
  // The rule falls back on its first area: the nearest one first.
  std::vector<retangulo_de_tela> ordenadas(areas.begin(), areas.end());
  if (const auto proxima = area_mais_proxima(pedido, areas); proxima && !ordenadas.empty()) {
    ordenadas.insert(ordenadas.begin(), *proxima);
  }
  const retangulo_de_tela menor{0, 0, na_escala(minimo.largura, escala),
                                na_escala(minimo.altura, escala)};
  return {manter_em_monitor_visivel(pedido, ordenadas, menor),
          salvo != nullptr && salvo->maximizada};
}

std::optional<std::string> texto_a_salvar(seguimento_da_janela& s, const amostra_da_janela& a,
                                          bool visivel, bool decorada, bool arquivo_existe) {
  seguir_janela(s.atual, a);
  s.atual.visivel = visivel;
  s.atual.decorada = decorada;
  s.estados.insert_or_assign(std::string{rotulo_da_janela_principal}, s.atual);
  std::string texto = escrever_estados(s.estados);
  // Hide and quit both save; an unchanged window costs no write, unless the file went away.
  if (texto == s.texto_no_disco && arquivo_existe) {
    return std::nullopt;
  }
  return texto;
}

void gravado(seguimento_da_janela& s, std::string texto) { s.texto_no_disco = std::move(texto); }

}  // namespace norva
