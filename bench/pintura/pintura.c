/* Watches the screen from outside the measured program: every time the X server reports damage
 * anywhere on the screen (DAMAGE on the root window, which covers what is drawn in every window
 * that is not redirected), it reads a few rows of each large top-level window and prints the
 * colours at a grid of points, with the wall-clock time at which they were read, whenever they
 * differ from the last ones printed for that window. bench/medir.py tells from the colours what
 * the window showed and when. The root window is first painted in a colour that no measured page
 * uses (COR_DA_RAIZ), so that a window that shows nothing of its own is seen as such.
 *
 *   norva_pintura PRONTO [QUADROS]
 *
 * PRONTO: a file written once the watcher listens. QUADROS: a folder that gets, as PPM images,
 * the whole window at each of its first reads that differ (for a look at the first frames;
 * reading whole windows costs the display server more, so the measured runs do without).
 *
 * Each line: "<time> <window> <x> <y> <width> <height> <row>:<colour>,<colour>,... ..." with
 * times in seconds since 1970 and colours as rrggbb; "mapa <time> <window> ..." when a window is
 * mapped. It runs until it is signalled or the display closes. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define COR_DA_RAIZ 0x7f007fUL

enum { MAXIMO_DE_JANELAS = 32, LINHAS = 8, COLUNAS = 9, MINIMO_LARGURA = 300, MINIMO_ALTURA = 200 };

/* Rows in window pixels from the top (positive) or the bottom (negative), or as fractions of
 * the height (between 0 and 1); columns always as fractions of the width. */
static const double linhas[LINHAS] = {8, 20, 60, 88, 0.3, 0.5, 0.7, -20};
static const double colunas[COLUNAS] = {0.02, 0.1, 0.25, 0.36, 0.5, 0.64, 0.75, 0.9, 0.98};

struct janela {
  Window id;
  int x, y, largura, altura;
  int mapeada;
  char ultima[LINHAS * (COLUNAS * 7 + 8) + 1];
};

enum { MAXIMO_DE_QUADROS = 16 };

static struct janela janelas[MAXIMO_DE_JANELAS];
static const char* pasta_dos_quadros = NULL;
static int quadros_salvos = 0;
static int quantas = 0;
static volatile sig_atomic_t parar = 0;

static void ao_sinal(int numero) {
  (void)numero;
  parar = 1;
}

static double agora(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* A window that disappears between the event and the read is not an error of the watcher. */
static int ao_erro_do_x(Display* tela, XErrorEvent* erro) {
  (void)tela;
  (void)erro;
  return 0;
}

static struct janela* achar(Window id, int criar) {
  for (int i = 0; i < quantas; ++i) {
    if (janelas[i].id == id) {
      return &janelas[i];
    }
  }
  if (!criar || quantas == MAXIMO_DE_JANELAS) {
    return NULL;
  }
  struct janela* j = &janelas[quantas++];
  memset(j, 0, sizeof *j);
  j->id = id;
  return j;
}

static void atualizar_geometria(Display* tela, struct janela* j) {
  XWindowAttributes a;
  if (XGetWindowAttributes(tela, j->id, &a)) {
    j->x = a.x;
    j->y = a.y;
    j->largura = a.width;
    j->altura = a.height;
    j->mapeada = a.map_state == IsViewable && !a.override_redirect;
  }
}

static int linha_em_pixels(double linha, int altura) {
  int y = linha < 0 ? altura + (int)linha : linha < 1 ? (int)(linha * altura) : (int)linha;
  return y < 0 ? 0 : y >= altura ? altura - 1 : y;
}

static void salvar_quadro(Display* tela, Window raiz, const struct janela* j, double quando) {
  if (pasta_dos_quadros == NULL || quadros_salvos >= MAXIMO_DE_QUADROS) {
    return;
  }
  XImage* imagem = XGetImage(tela, raiz, j->x, j->y, (unsigned)j->largura, (unsigned)j->altura,
                             AllPlanes, ZPixmap);
  if (imagem == NULL) {
    return;
  }
  char nome[4096];
  snprintf(nome, sizeof nome, "%s/%02d-%.3f.ppm", pasta_dos_quadros, quadros_salvos++, quando);
  FILE* saida = fopen(nome, "wb");
  if (saida != NULL) {
    fprintf(saida, "P6\n%d %d\n255\n", j->largura, j->altura);
    for (int y = 0; y < j->altura; ++y) {
      for (int x = 0; x < j->largura; ++x) {
        const unsigned long pixel = XGetPixel(imagem, x, y);
        const unsigned char rgb[3] = {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8),
                                      (unsigned char)pixel};
        fwrite(rgb, 1, 3, saida);
      }
    }
    fclose(saida);
  }
  XDestroyImage(imagem);
}

static void amostrar(Display* tela, Window raiz, struct janela* j, int largura_da_tela,
                     int altura_da_tela) {
  if (!j->mapeada || j->largura < MINIMO_LARGURA || j->altura < MINIMO_ALTURA) {
    return;
  }
  const double quando = agora();
  char texto[sizeof j->ultima];
  size_t usado = 0;
  for (int l = 0; l < LINHAS; ++l) {
    const int y = j->y + linha_em_pixels(linhas[l], j->altura);
    const int x0 = j->x < 0 ? 0 : j->x;
    const int x1 = j->x + j->largura > largura_da_tela ? largura_da_tela : j->x + j->largura;
    if (y < 0 || y >= altura_da_tela || x1 <= x0) {
      return;
    }
    XImage* imagem = XGetImage(tela, raiz, x0, y, (unsigned)(x1 - x0), 1, AllPlanes, ZPixmap);
    if (imagem == NULL) {
      return;
    }
    usado += (size_t)snprintf(texto + usado, sizeof texto - usado, "%s%d:", l ? " " : "", y - j->y);
    for (int c = 0; c < COLUNAS; ++c) {
      int x = j->x + (int)(colunas[c] * j->largura) - x0;
      x = x < 0 ? 0 : x >= x1 - x0 ? x1 - x0 - 1 : x;
      const unsigned long pixel = XGetPixel(imagem, x, 0);
      usado += (size_t)snprintf(texto + usado, sizeof texto - usado, "%s%06lx", c ? "," : "",
                                pixel & 0xffffffUL);
    }
    XDestroyImage(imagem);
  }
  if (strcmp(texto, j->ultima) != 0) {
    memcpy(j->ultima, texto, usado + 1);
    printf("%.6f %lu %d %d %d %d %s\n", quando, (unsigned long)j->id, j->x, j->y, j->largura,
           j->altura, texto);
    fflush(stdout);
    salvar_quadro(tela, raiz, j, quando);
  }
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "uso: %s PRONTO [QUADROS]\n", argv[0]);
    return 2;
  }
  pasta_dos_quadros = argc == 3 ? argv[2] : NULL;
  Display* tela = XOpenDisplay(NULL);
  if (tela == NULL) {
    fprintf(stderr, "sem tela\n");
    return 1;
  }
  int evento_base = 0;
  int erro_base = 0;
  if (!XDamageQueryExtension(tela, &evento_base, &erro_base)) {
    fprintf(stderr, "o servidor não tem DAMAGE\n");
    return 1;
  }
  XSetErrorHandler(ao_erro_do_x);
  signal(SIGTERM, ao_sinal);
  signal(SIGINT, ao_sinal);
  const Window raiz = DefaultRootWindow(tela);
  const int largura_da_tela = DisplayWidth(tela, DefaultScreen(tela));
  const int altura_da_tela = DisplayHeight(tela, DefaultScreen(tela));
  XSetWindowBackground(tela, raiz, COR_DA_RAIZ);
  XClearWindow(tela, raiz);
  XSelectInput(tela, raiz, SubstructureNotifyMask);
  const Damage dano = XDamageCreate(tela, raiz, XDamageReportNonEmpty);
  Window pai_raiz = 0;
  Window* filhos = NULL;
  unsigned int n = 0;
  if (XQueryTree(tela, raiz, &pai_raiz, &pai_raiz, &filhos, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      struct janela* j = achar(filhos[i], 1);
      if (j != NULL) {
        atualizar_geometria(tela, j);
      }
    }
    XFree(filhos);
  }
  XSync(tela, False);
  FILE* pronto = fopen(argv[1], "w");
  if (pronto == NULL) {
    return 1;
  }
  fprintf(pronto, "%.6f\n", agora());
  fclose(pronto);

  struct pollfd espera = {ConnectionNumber(tela), POLLIN, 0};
  while (!parar) {
    if (XPending(tela) == 0) {
      if (poll(&espera, 1, 200) < 0 && errno != EINTR) {
        break;
      }
      if (espera.revents & (POLLHUP | POLLERR)) {
        break;
      }
      if (XPending(tela) == 0) {
        continue;
      }
    }
    int danificada = 0;
    while (XPending(tela) > 0) {
      XEvent e;
      XNextEvent(tela, &e);
      if (e.type == evento_base + XDamageNotify) {
        danificada = 1;
      } else if (e.type == MapNotify && e.xmap.event == raiz) {
        struct janela* j = achar(e.xmap.window, 1);
        if (j != NULL) {
          atualizar_geometria(tela, j);
          printf("mapa %.6f %lu %d %d %d %d\n", agora(), (unsigned long)j->id, j->x, j->y,
                 j->largura, j->altura);
          fflush(stdout);
          danificada = 1;
        }
      } else if (e.type == UnmapNotify && e.xunmap.event == raiz) {
        struct janela* j = achar(e.xunmap.window, 0);
        if (j != NULL) {
          j->mapeada = 0;
        }
      } else if (e.type == ConfigureNotify && e.xconfigure.event == raiz) {
        struct janela* j = achar(e.xconfigure.window, 0);
        if (j != NULL) {
          atualizar_geometria(tela, j);
          danificada = 1;
        }
      } else if (e.type == DestroyNotify && e.xdestroywindow.event == raiz) {
        struct janela* j = achar(e.xdestroywindow.window, 0);
        if (j != NULL) {
          *j = janelas[--quantas];
        }
      }
    }
    if (danificada) {
      /* Cleared before reading, so drawing that lands while the rows are read reports again. */
      XDamageSubtract(tela, dano, None, None);
      for (int i = 0; i < quantas; ++i) {
        amostrar(tela, raiz, &janelas[i], largura_da_tela, altura_da_tela);
      }
    }
  }
  XDamageDestroy(tela, dano);
  XCloseDisplay(tela);
  return 0;
}
