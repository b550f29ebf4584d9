# Writes a header with each input file as a raw string constant named after the file:
# entrada/script_de_sessao.js -> norva::embutido::script_de_sessao_js.
file(WRITE ${SAIDA}.tmp "// Generated from the files it names; edit those instead.\n#pragma once\n#include <string_view>\nnamespace norva::embutido {\n")
foreach(entrada IN LISTS ENTRADAS)
  get_filename_component(nome ${entrada} NAME)
  string(MAKE_C_IDENTIFIER ${nome} identificador)
  file(READ ${entrada} conteudo)
  file(APPEND ${SAIDA}.tmp "inline constexpr std::string_view ${identificador} = R\"norva_embutido(${conteudo})norva_embutido\";\n")
endforeach()
file(APPEND ${SAIDA}.tmp "}  // namespace norva::embutido\n")
file(COPY_FILE ${SAIDA}.tmp ${SAIDA} ONLY_IF_DIFFERENT)
file(REMOVE ${SAIDA}.tmp)
