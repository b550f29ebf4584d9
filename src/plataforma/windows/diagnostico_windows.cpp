// The self-check's Win32 side: set-up's steps and the views' creation are seen through thin
// wrappers, the core's views are handed to the run on a thread timer of the UI thread, and
// the machine's facts (system, runtime, registry, monitor) are read once at the end.
#include "plataforma/windows/diagnostico_windows.h"

#include <shlobj.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "nucleo.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/programa.h"
#include "plataforma/windows/registro_windows.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/visoes_do_programa.h"

namespace norva::windows {

namespace {

constexpr auto intervalo_ms = static_cast<UINT>(intervalo_do_diagnostico.count());

constexpr std::string_view etapa_instancia = "instância única: esta é a primeira";
constexpr std::string_view etapa_hub = "endereço do hub escolhido";
constexpr std::string_view etapa_esquema = "esquema norva registrado";
constexpr std::string_view etapa_visoes = "ambiente e visões pedidos";
constexpr std::string_view etapa_janela = "janela principal mostrada";
constexpr std::string_view etapa_bandeja = "ícone da bandeja criado";

struct em_curso {
  ponteiro_de_diagnostico execucao;
  processo* p = nullptr;
  UINT_PTR relogio = 0;
  bool terminado = false;
};

std::optional<em_curso>& atual() {
  static std::optional<em_curso> diagnostico;
  return diagnostico;
}

void anotar(std::string_view nome, std::string_view detalhe = {}) {
  diagnostico_ao_passar_etapa(*atual()->execucao, nome, detalhe);
}

template <class F>
void protegido(F&& corpo) noexcept {
  try {
    corpo();
  } catch (...) {  // NOLINT(bugprone-empty-catch): the self-check never stops the shell
  }
}

std::string versao_do_sistema() {
  using obter_versao = LONG(WINAPI*)(OSVERSIONINFOW*);
  using versao_do_wine = const char*(CDECL*)();
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  std::string texto = "Windows";
  if (ntdll == nullptr) {
    return texto;
  }
  // GetVersionExW answers what the manifest declares; the kernel's own call tells the truth.
  if (auto obter = reinterpret_cast<obter_versao>(
          reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))) {
    OSVERSIONINFOW versao{};
    versao.dwOSVersionInfoSize = sizeof versao;
    if (obter(&versao) == 0) {
      texto += " " + std::to_string(versao.dwMajorVersion) + "." +
               std::to_string(versao.dwMinorVersion) + "." + std::to_string(versao.dwBuildNumber);
    }
  }
  if (auto wine = reinterpret_cast<versao_do_wine>(
          reinterpret_cast<void*>(::GetProcAddress(ntdll, "wine_get_version")))) {
    texto += std::string{" (Wine "} + wine() + ")";
  }
  return texto;
}

std::string versao_do_motor(const processo& p) {
  const std::filesystem::path programa = utf8_para_utf16(p.caminho_do_programa);
  return motor_das_visoes(programa.parent_path());
}

std::string pasta_local(std::wstring_view dentro) {
  PWSTR pasta = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &pasta))) {
    return "desconhecida";
  }
  std::wstring caminho = pasta;
  ::CoTaskMemFree(pasta);
  return utf16_para_utf8(caminho + std::wstring{dentro}).value_or("desconhecida");
}

std::optional<std::string> ler_valor(const valor_de_registro& v) {
  const std::wstring chave = utf8_para_utf16(v.chave);
  const std::wstring nome = utf8_para_utf16(v.nome);
  const wchar_t* valor = v.nome.empty() ? nullptr : nome.c_str();
  DWORD tamanho = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, chave.c_str(), valor, RRF_RT_REG_SZ, nullptr, nullptr,
                     &tamanho) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring dados(tamanho / sizeof(wchar_t) + 1, L'\0');
  tamanho = static_cast<DWORD>(dados.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, chave.c_str(), valor, RRF_RT_REG_SZ, nullptr, dados.data(),
                     &tamanho) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  dados.resize(wcsnlen(dados.c_str(), dados.size()));
  return utf16_para_utf8(dados);
}

// Each value this start wrote, read back from the registry.
verificacao_da_plataforma verificar_registro(const processo& p) {
  verificacao_da_plataforma i{R"(esquema norva: registro HKCU\Software\Classes\norva)", true, ""};
  const auto tabela = tabela_de_registro(p.caminho_do_programa);
  for (const auto& v : tabela) {
    const auto lido = ler_valor(v);
    if (lido != v.dados) {
      i.passou = false;
      i.detalhe += (i.detalhe.empty() ? "" : "; ") + v.chave + "\\" +
                   (v.nome.empty() ? "(padrão)" : v.nome) +
                   (lido ? " é \"" + *lido + "\", deveria ser \"" + v.dados + "\"" : " ausente");
    }
  }
  if (i.passou && !tabela.empty()) {
    i.detalhe = std::to_string(tabela.size()) +
                " valores conferem; shell\\open\\command = " + tabela.back().dados;
  }
  return i;
}

verificacao_da_plataforma verificar_monitor(const processo& p) {
  verificacao_da_plataforma i{"monitor", false, ""};
  HMONITOR monitor =
      p.janela != nullptr ? ::MonitorFromWindow(p.janela, MONITOR_DEFAULTTONEAREST) : nullptr;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || ::GetMonitorInfoW(monitor, &info) == 0) {
    i.detalhe = "nenhum monitor encontrado para a janela";
    return i;
  }
  const UINT dpi = ::GetDpiForWindow(p.janela);
  char texto[128];
  std::snprintf(texto, sizeof texto, "%u dpi (escala %u %%), %ld×%ld pixels", dpi,
                dpi * 100 / USER_DEFAULT_SCREEN_DPI, info.rcMonitor.right - info.rcMonitor.left,
                info.rcMonitor.bottom - info.rcMonitor.top);
  i.passou = dpi != 0;
  i.detalhe = texto;
  return i;
}

std::string caminho_do_relatorio() {
  wchar_t pasta[MAX_PATH + 1] = {};
  const DWORD tamanho = ::GetTempPathW(MAX_PATH + 1, pasta);
  if (tamanho == 0 || tamanho > MAX_PATH) {
    return {};
  }
  char data[32];
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &agora);
  std::strftime(data, sizeof data, "%Y%m%d-%H%M%S", &local);
  return utf16_para_utf8(pasta).value_or("") + "norva-diagnostico-" + data + "-" +
         std::to_string(::GetCurrentProcessId()) + ".txt";
}

// A new file, never one that is there already.
feito gravar(const std::string& caminho, std::string_view texto) {
  HANDLE arquivo = ::CreateFileW(utf8_para_utf16(caminho).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) {
    return falha{"erro " + std::to_string(::GetLastError()) + " do Windows"};
  }
  DWORD escritos = 0;
  const BOOL escreveu =
      ::WriteFile(arquivo, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  const DWORD erro = ::GetLastError();
  ::CloseHandle(arquivo);
  if (escreveu == FALSE || escritos != texto.size()) {
    return falha{"erro " + std::to_string(erro) + " do Windows"};
  }
  return sucesso();
}

// A redirected standard output gets the UTF-8 text as it is; without one, the console of the
// program that started this one, if there is one (norva.exe is a window program and has none
// of its own).
void escrever_no_console(const std::string& texto) {
  HANDLE saida = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD modo = 0;
  if (saida != nullptr && saida != INVALID_HANDLE_VALUE &&
      ::GetFileType(saida) != FILE_TYPE_UNKNOWN && ::GetConsoleMode(saida, &modo) == 0) {
    DWORD escritos = 0;
    ::WriteFile(saida, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
    return;
  }
  if (::AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
    return;
  }
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    // The console takes UTF-16 whatever its code page.
    const std::wstring largo = utf8_para_utf16(texto);
    DWORD escritos = 0;
    ::WriteConsoleW(console, largo.data(), static_cast<DWORD>(largo.size()), &escritos, nullptr);
    ::CloseHandle(console);
  }
  ::FreeConsole();
}

// The machine's facts; the program's own, and the checks that need it, once it is known.
fatos_da_plataforma fatos_da_maquina(const processo* p) {
  fatos_da_plataforma f;
  f.sistema = versao_do_sistema();
  if (p != nullptr) {
    f.caminho_do_programa = p->caminho_do_programa;
    f.motor = versao_do_motor(*p);
    if (p->regras) {
      f.verificacoes.push_back(verificar_registro(*p));
      f.verificacoes.push_back(verificar_monitor(*p));
    }
  }
  f.pasta_de_dados =
      pasta_local(L"\\" + utf8_para_utf16(identidade::identificador) + L"\\EBWebView");
  f.arquivo = caminho_do_relatorio();
  f.gravar = gravar;
  return f;
}

int mostrar(const saida_do_diagnostico& s) {
  escrever_no_console(s.texto);
  return s.codigo;
}

int relatar(const em_curso& d) {
  return mostrar(concluir_diagnostico(*d.execucao, fatos_da_maquina(d.p)));
}

void terminar(em_curso& d) {
  d.terminado = true;
  if (d.relogio != 0) {
    ::KillTimer(nullptr, d.relogio);
    d.relogio = 0;
  }
  const int codigo = relatar(d);
  if (d.p == nullptr || !d.p->regras || !sistema_de(*d.p->regras).encerrar_laco ||
      !sistema_de(*d.p->regras).encerrar_laco(codigo)) {
    ::ExitProcess(static_cast<UINT>(codigo));
  }
}

void CALLBACK ao_passar_o_intervalo(HWND, UINT, UINT_PTR, DWORD) noexcept {
  protegido([] {
    auto& d = *atual();
    if (d.terminado) {
      return;
    }
    if (diagnostico_ao_passar_intervalo(*d.execucao)) {
      terminar(d);
    }
  });
}

std::string nome_da_chamada(const nlohmann::json& chamada) {
  if (chamada.is_object() && chamada.contains("nome") && chamada["nome"].is_string()) {
    return chamada["nome"].get<std::string>();
  }
  return {};
}

// What the views tell the window, each seen by the self-check first.
avisos_da_janela observar_avisos(avisos_da_janela avisos) {
  auto atendida = std::move(avisos.ao_atender_ponte);
  avisos.ao_atender_ponte = [atendida](visao v, const nlohmann::json& chamada, bool ok) {
    protegido([&] {
      if (diagnostico_ativo()) {
        diagnostico_ao_atender_ponte(*atual()->execucao, v, nome_da_chamada(chamada), ok);
      }
    });
    if (atendida) {
      atendida(v, chamada, ok);
    }
  };
  auto pronta = std::move(avisos.ao_ficar_pronta);
  avisos.ao_ficar_pronta = [pronta](visao v) {
    protegido([v] {
      if (diagnostico_ativo()) {
        anotar(etapa_da_visao(v));
      }
    });
    if (pronta) {
      pronta(v);
    }
  };
  auto falhar = std::move(avisos.ao_falhar);
  avisos.ao_falhar = [falhar](std::string_view descricao) {
    relatar_falha_no_diagnostico("visões", descricao);
    if (falhar) {
      falhar(descricao);
    }
  };
  return avisos;
}

// The views as the rest of the layer drives them, with their creation seen on the way.
class visoes_observadas final : public par_de_visoes {
 public:
  explicit visoes_observadas(std::unique_ptr<par_de_visoes> visoes) : v_(std::move(visoes)) {}
  feito criar(HWND janela, nucleo& n, avisos_da_janela avisos) override {
    feito criadas = v_->criar(janela, n, observar_avisos(std::move(avisos)));
    protegido([&] {
      if (criadas.ok()) {
        anotar(etapa_visoes);
      }
    });
    return criadas;
  }
  [[nodiscard]] bool existe(visao v) const override { return v_->existe(v); }
  feito navegar(visao v, std::string_view endereco) override { return v_->navegar(v, endereco); }
  feito executar_script(visao v, std::string_view script) override {
    return v_->executar_script(v, script);
  }
  feito executar_script_isolado(visao v, std::string_view script) override {
    return v_->executar_script_isolado(v, script);
  }
  void entregar_evento(visao v, std::string_view evento, std::string_view carga) override {
    v_->entregar_evento(v, evento, carga);
  }
  void posicionar(visao v, const RECT& limites) override { v_->posicionar(v, limites); }
  void focar(visao v) override { v_->focar(v); }
  void avisar_movimento() override { v_->avisar_movimento(); }
  void limpar_dados_de_navegacao(visao v) override { v_->limpar_dados_de_navegacao(v); }
  void destruir() override { v_->destruir(); }

 private:
  std::unique_ptr<par_de_visoes> v_;
};

}  // namespace

void ativar_diagnostico() noexcept {
  protegido([] {
    std::vector<std::string> esperadas{std::string{etapa_instancia},
                                       std::string{etapa_hub},
                                       std::string{etapa_esquema},
                                       std::string{etapa_visoes},
                                       etapa_da_visao(visao::barra_de_titulo),
                                       etapa_da_visao(visao::conteudo),
                                       std::string{etapa_janela},
                                       std::string{etapa_bandeja}};
    atual().emplace(
        em_curso{iniciar_diagnostico(origem_das_paginas, std::move(esperadas)), nullptr, 0, false});
  });
}

bool diagnostico_ativo() noexcept { return atual().has_value() && !atual()->terminado; }

void anotar_nucleo_no_diagnostico(processo& p) noexcept {
  if (diagnostico_ativo()) {
    protegido([&p] {
      auto& d = *atual();
      d.p = &p;
      anotar(etapa_instancia);
      if (p.regras) {
        diagnostico_ao_criar_nucleo(*d.execucao, *p.regras);
        anotar(etapa_hub, fonte_do_hub(*p.regras));
      } else {
        anotar(etapa_hub);
      }
    });
  }
}

std::unique_ptr<par_de_visoes> observar_visoes(std::unique_ptr<par_de_visoes> visoes) {
  if (!diagnostico_ativo()) {
    return visoes;
  }
  return std::make_unique<visoes_observadas>(std::move(visoes));
}

void observar_passos(passos_de_inicio& passos) {
  if (!diagnostico_ativo()) {
    return;
  }
  if (auto registrar = std::move(passos.registrar_esquema)) {
    passos.registrar_esquema = [registrar] {
      registrar();
      protegido([] { anotar(etapa_esquema); });
    };
  }
  const auto medido = [](std::function<feito()> passo, std::string_view etapa) {
    return [passo = std::move(passo), etapa]() -> feito {
      feito r = passo();
      protegido([&] {
        if (r.ok()) {
          anotar(etapa);
        }
      });
      return r;
    };
  };
  if (passos.criar_janela) {
    passos.criar_janela = medido(std::move(passos.criar_janela), etapa_janela);
  }
  if (passos.criar_bandeja) {
    passos.criar_bandeja = medido(std::move(passos.criar_bandeja), etapa_bandeja);
  }
}

void acompanhar_diagnostico(processo& p) noexcept {
  if (!diagnostico_ativo()) {
    return;
  }
  protegido([&p] {
    auto& d = *atual();
    d.p = &p;
    if (p.regras) {
      diagnostico_ao_criar_nucleo(*d.execucao, *p.regras);
    }
    d.relogio = ::SetTimer(nullptr, 0, intervalo_ms, &ao_passar_o_intervalo);
    if (d.relogio == 0) {
      diagnostico_ao_interromper(*d.execucao, "relógio do diagnóstico", "SetTimer falhou");
      terminar(d);
    }
  });
}

void relatar_falha_no_diagnostico(std::string_view contexto, std::string_view descricao) noexcept {
  if (!diagnostico_ativo()) {
    return;
  }
  protegido([contexto, descricao] {
    auto& d = *atual();
    diagnostico_ao_interromper(*d.execucao, contexto, descricao);
    d.terminado = true;
    ::ExitProcess(static_cast<UINT>(relatar(d)));
  });
}

int recusar_diagnostico_com_instancia_aberta() noexcept {
  int codigo = 1;
  protegido([&codigo] { codigo = mostrar(recusar_diagnostico(fatos_da_maquina(nullptr))); });
  return codigo;
}

}  // namespace norva::windows
