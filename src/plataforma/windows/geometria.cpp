// Reads the saved geometry before the window shows, follows it, and writes it when asked.
#include "plataforma/windows/geometria.h"

#include <shellscalingapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "nucleo.h"
#include "plataforma/windows/arquivo_de_estado.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

// Far more than a handful of windows' entries; a larger file is not ours.
constexpr std::size_t limite_do_arquivo = std::size_t{64} * 1024;
constexpr double dpi_padrao = 96.0;
constexpr UINT_PTR temporizador_da_leitura = 1;
constexpr UINT espera_da_leitura_ms = 100;

retangulo_de_tela para_tela(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK ao_ver_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM dados) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info) != 0) {
    auto& areas = *como_ponteiro<std::vector<retangulo_de_tela>>(dados);
    const retangulo_de_tela area = para_tela(info.rcWork);
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
      areas.insert(areas.begin(), area);
    } else {
      areas.push_back(area);
    }
  }
  return TRUE;
}

// Every monitor's work area, the primary first: the rule falls back on the first.
std::vector<retangulo_de_tela> areas_de_trabalho() {
  std::vector<retangulo_de_tela> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, ao_ver_monitor, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

double escala_do_monitor(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (monitor == nullptr || FAILED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) ||
      x == 0) {
    return 1.0;
  }
  return x / dpi_padrao;
}

// The monitor that the saved window lies on most, or the nearest one: its scale is the one the
// window opens at, even when the saved place is on no monitor any more.
HMONITOR monitor_de(const estado_da_janela* salvo) {
  if (salvo == nullptr) {
    return ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  }
  const RECT r{salvo->x_anterior, salvo->y_anterior, salvo->x_anterior + salvo->largura,
               salvo->y_anterior + salvo->altura};
  return ::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
}

bool eh_arquivo(const std::filesystem::path& caminho) {
  const DWORD atributos = ::GetFileAttributesW(caminho.c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::filesystem::path caminho_do_estado() {
  PWSTR pasta = nullptr;
  std::filesystem::path caminho;
  if (SUCCEEDED(
          ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &pasta))) {
    caminho = std::filesystem::path{pasta} / utf8_para_utf16(identidade::identificador) /
              utf8_para_utf16(nome_do_arquivo_de_estado);
  }
  ::CoTaskMemFree(pasta);
  return caminho;
}

abertura ler_geometria_salva(processo& p) {
  auto& a = p.geometria;
  a.caminho = caminho_do_estado();
  auto texto = a.caminho.empty() ? std::nullopt : ler_arquivo_regular(a.caminho, limite_do_arquivo);
  const auto salvo = ao_ler_janela_salva(*p.regras, std::move(texto));
  auto areas = areas_de_trabalho();
  const retangulo_de_tela principal =
      areas.empty() ? retangulo_de_tela{0, 0, largura_inicial, altura_inicial} : areas.front();
  const double escala = escala_do_monitor(monitor_de(salvo ? &*salvo : nullptr));
  const abertura aberta = calcular_abertura(salvo ? &*salvo : nullptr, escala, principal, areas);
  // Where it opens is the first reading; a maximised one keeps the size it restores to.
  ao_amostrar_janela(*p.regras, amostra_em(aberta.retangulo, escala, false));
  if (aberta.maximizada) {
    ao_amostrar_janela(*p.regras, amostra_em(aberta.retangulo, escala, true));
  }
  return aberta;
}

void acompanhar_geometria(processo& p) {
  if (p.janela != nullptr) {
    // Each change puts the reading off again.
    ::SetTimer(p.janela, temporizador_da_leitura, espera_da_leitura_ms, nullptr);
  }
}

namespace {

// The window as it is now; not a reading at all unless it is visible and not minimised, the
// only state in which it tells where it is.
amostra_da_janela amostrar(HWND janela) {
  RECT r{};
  if (janela == nullptr || ::IsWindowVisible(janela) == 0 || ::IsIconic(janela) != 0 ||
      ::GetWindowRect(janela, &r) == 0) {
    return amostra_da_janela{.mapeada = false};
  }
  const UINT dpi = ::GetDpiForWindow(janela);
  return amostra_em(para_tela(r), dpi != 0 ? dpi / dpi_padrao : 1.0, ::IsZoomed(janela) != 0);
}

}  // namespace

void ao_assentar_geometria(processo& p) {
  if (p.janela != nullptr) {
    ::KillTimer(p.janela, temporizador_da_leitura);
  }
  if (p.regras) {
    ao_amostrar_janela(*p.regras, amostrar(p.janela));
  }
}

void salvar_geometria(processo& p) {
  auto& a = p.geometria;
  if (p.janela == nullptr || a.caminho.empty() || !p.regras) {
    return;
  }
  ::KillTimer(p.janela, temporizador_da_leitura);
  // Hide and quit both save; an unchanged window costs no write, unless the file went away.
  auto texto = ao_salvar_janela(*p.regras, amostrar(p.janela), ::IsWindowVisible(p.janela) != 0,
                                false, eh_arquivo(a.caminho));
  if (!texto) {
    return;
  }
  ::CreateDirectoryW(a.caminho.parent_path().c_str(), nullptr);
  if (gravar_arquivo_inteiro(a.caminho, *texto)) {
    ao_gravar_estado_da_janela(*p.regras, std::move(*texto));
  }
}

}  // namespace norva::windows
