/* A program with nothing but the Windows build's resources, so that they can be checked. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instancia, HINSTANCE anterior, LPSTR linha, int mostrar) {
  (void)instancia;
  (void)anterior;
  (void)linha;
  (void)mostrar;
  return 0;
}
