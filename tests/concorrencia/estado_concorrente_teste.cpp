// The shell state's slots used from several threads at once; this folder's tests carry the
// CTest label `concorrencia`, which the ThreadSanitizer stage selects.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "estado.h"

namespace norva {
namespace {

// Every slot operation from several threads at once. A value may be replaced before anyone
// takes it, but none is taken twice and none comes out torn.
TEST(TextoProtegido, OperacoesConcorrentesNaoDuplicamNemCorrompem) {
  EstadoApp estado{"https://hub.norva.com.br"};
  constexpr int por_thread = 2000;
  constexpr int escritoras = 4;
  std::atomic<int> escrevendo{escritoras};
  std::atomic<int> repetidos{0};
  std::vector<std::vector<std::string>> tomados(2);
  std::vector<std::thread> threads;
  for (int t = 0; t < escritoras; ++t) {
    threads.emplace_back([&, t] {
      const std::string prefixo(64, static_cast<char>('a' + t));  // too long for SSO
      for (int i = 0; i < por_thread; ++i) {
        estado.codigo_pendente.definir(prefixo + std::to_string(i));
        if (estado.ultimo_codigo.comparar_e_substituir("mesmo")) {
          repetidos.fetch_add(1);
        }
        estado.verificador_app.definir(prefixo);
        (void)estado.verificador_app.tem_valor();
      }
      escrevendo.fetch_sub(1);
    });
  }
  for (auto& meus : tomados) {
    threads.emplace_back([&] {
      while (escrevendo.load() > 0 || estado.codigo_pendente.tem_valor()) {
        if (auto valor = estado.codigo_pendente.tomar()) {
          meus.push_back(std::move(*valor));
        }
        (void)estado.verificador_app.tomar();
      }
    });
  }
  threads.emplace_back([&] { estado.saindo.exchange(true); });
  for (auto& t : threads) {
    t.join();
  }
  std::set<std::string> vistos;
  for (const auto& meus : tomados) {
    for (const auto& valor : meus) {
      ASSERT_GT(valor.size(), 64U);
      EXPECT_EQ(valor.find_first_not_of(valor[0]), 64U) << valor;
      EXPECT_TRUE(vistos.insert(valor).second) << "taken twice: " << valor;
    }
  }
  EXPECT_FALSE(vistos.empty());
  EXPECT_FALSE(estado.codigo_pendente.tem_valor());
  EXPECT_EQ(repetidos.load(), escritoras * por_thread - 1) << "only the first store is new";
  EXPECT_TRUE(estado.saindo.load());
}

}  // namespace
}  // namespace norva
