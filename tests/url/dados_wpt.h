// Loading the shared URL test data and running parser inputs from exactly sized buffers.
#pragma once

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "url/url.h"

namespace norva::teste {

struct entrada_de_dados {
  std::size_t indice;
  nlohmann::json caso;
};

// gtest prints a failing entry as its index and JSON text.
inline void PrintTo(const entrada_de_dados& entrada, std::ostream* saida) {
  *saida << "#" << entrada.indice << " " << entrada.caso.dump();
}

// Every object entry of a JSON array file in tests/dados (comment strings are skipped).
inline std::vector<entrada_de_dados> ler_entradas(const std::string& relativo) {
  std::ifstream arquivo(std::string(NORVA_DADOS_DE_TESTE) + "/" + relativo);
  std::vector<entrada_de_dados> entradas;
  if (!arquivo) return entradas;
  const auto documento = nlohmann::json::parse(arquivo, nullptr, false);
  if (!documento.is_array()) return entradas;
  for (std::size_t i = 0; i < documento.size(); ++i) {
    if (documento[i].is_object()) entradas.push_back({i, documento[i]});
  }
  return entradas;
}

// Entries that fail only because ICU 72 carries an older UTS #46 revision or older Unicode
// data than the test data expects, keyed by file name and input. Nothing else is excused.
struct diferenca_conhecida {
  const char* arquivo;
  const char* entrada;
  const char* motivo;
};
inline constexpr diferenca_conhecida diferencas_conhecidas[] = {
    {"toascii.json", "1.\u064A",
     "the test data follows a later UTS #46 revision, under which an LDH label such as \"1\" "
     "may precede an RTL label (RFC 5893's note on LDH labels); ICU 72 still holds every label "
     "of a Bidi domain name to the Bidi rule, whose first condition \"1\" fails"},
};

inline const char* diferenca_conhecida_para(std::string_view arquivo, std::string_view entrada) {
  for (const auto& d : diferencas_conhecidas) {
    if (d.arquivo != nullptr && arquivo.ends_with(d.arquivo) && entrada == d.entrada) {
      return d.motivo;
    }
  }
  return nullptr;
}

// A test name: the entry's index and its input reduced to letters and digits.
inline std::string nome_do_caso(std::size_t indice, std::string_view entrada) {
  std::string nome = "n" + std::to_string(indice) + "_";
  for (const char ch : entrada.substr(0, 32)) {
    const bool alnum =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    nome.push_back(alnum ? ch : '_');
  }
  return nome;
}

inline std::string nome_da_entrada(const ::testing::TestParamInfo<entrada_de_dados>& info) {
  return nome_do_caso(info.param.indice, info.param.caso["input"].get<std::string>());
}

// The parser reads the input from a heap block of exactly its size, so that a sanitizer
// reports any read past its end.
inline std::optional<url::url_record> analisar_copia(std::string_view texto,
                                                     const url::url_record* base = nullptr) {
  const std::unique_ptr<char[]> bloco(new char[texto.size()]);
  if (!texto.empty()) std::memcpy(bloco.get(), texto.data(), texto.size());
  return url::parse(std::string_view(bloco.get(), texto.size()), base);
}

// The URL API's getters over a record.
struct componentes {
  std::string protocol, username, password, host, hostname, port, pathname, search, hash;
};

inline componentes componentes_de(const url::url_record& r) {
  componentes c;
  c.protocol = r.scheme + ":";
  c.username = r.username;
  c.password = r.password;
  c.hostname = r.host_serialized();
  c.port = r.port ? std::to_string(*r.port) : "";
  c.host = r.port ? c.hostname + ":" + c.port : c.hostname;
  c.pathname = r.serialize_path();
  c.search = r.query && !r.query->empty() ? "?" + *r.query : "";
  c.hash = r.fragment && !r.fragment->empty() ? "#" + *r.fragment : "";
  return c;
}

}  // namespace norva::teste
