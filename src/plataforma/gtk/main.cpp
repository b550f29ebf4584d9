// The program's entry: everything happens in the GTK layer.
#include "plataforma/gtk/aplicacao.h"

int main(int argc, char** argv) { return norva::gtk::executar(argc, argv); }
