# The installer under Wine: a silent install and uninstall, over and over, as Windows and a
# person see them. Included by tests/windows/CMakeLists.txt, after its probe.
if(NOT TARGET norva_instalador)
  return()
endif()

add_executable(norva_sonda_instalador sonda_instalador.cpp
               ${PROJECT_SOURCE_DIR}/src/plataforma/windows/utf16.cpp)
target_include_directories(norva_sonda_instalador PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(norva_sonda_instalador PRIVATE norva_regras ole32 shell32 uuid advapi32)
target_link_options(norva_sonda_instalador PRIVATE -municode)
# The shell's link object as a recorder: the only way to see the shortcut's AppUserModelID.
add_library(norva_atalho_falso SHARED atalho_falso.cpp)
target_link_libraries(norva_atalho_falso PRIVATE ole32 uuid)
set_target_properties(norva_atalho_falso PROPERTIES PREFIX "")
# COM interfaces have no virtual destructor by design: an object ends through its own Release.
target_compile_options(norva_atalho_falso PRIVATE -Wno-non-virtual-dtor)

add_test(NAME windows.instalador
         COMMAND ${NORVA_PYTHON3_DEBIAN} ${CMAKE_CURRENT_SOURCE_DIR}/instalador.py)
# The longest test of the Windows build (bounded waits for a running Norva): first,
# so that the unit tests run beside it instead of after it.
set_tests_properties(windows.instalador PROPERTIES
  TIMEOUT 600 RESOURCE_LOCK area_de_trabalho_wine COST 10000
  ENVIRONMENT "NORVA_INSTALADOR=$<TARGET_PROPERTY:norva_instalador,NORVA_ARQUIVO>;NORVA_INSTALADOR_SEGUINTE=$<TARGET_PROPERTY:norva_instalador_seguinte,NORVA_ARQUIVO>;NORVA_CONTROLE=$<TARGET_FILE:norva_controle>;NORVA_SONDA=$<TARGET_FILE:norva_sonda>;NORVA_SONDA_INSTALADOR=$<TARGET_FILE:norva_sonda_instalador>;NORVA_ATALHO_FALSO=$<TARGET_FILE:norva_atalho_falso>;NORVA_ICONE=${PROJECT_BINARY_DIR}/icons/icon.ico;NORVA_EMULADOR=${CMAKE_CROSSCOMPILING_EMULATOR};NORVA_ARTEFATOS=${PROJECT_SOURCE_DIR}/artefatos/windows")

# The administrator's policies as the program reads them from the registry.
add_test(NAME windows.politicas
         COMMAND ${NORVA_PYTHON3_DEBIAN} ${CMAKE_CURRENT_SOURCE_DIR}/politicas.py)
set_tests_properties(windows.politicas PROPERTIES
  TIMEOUT 300 RESOURCE_LOCK area_de_trabalho_wine
  ENVIRONMENT "NORVA_EXE=$<TARGET_FILE:norva_exe>;NORVA_CONTROLE=$<TARGET_FILE:norva_controle>;NORVA_CARREGADOR_FALSO=$<TARGET_FILE:norva_carregador_falso>;NORVA_EMULADOR=${CMAKE_CROSSCOMPILING_EMULATOR};NORVA_ARTEFATOS=${PROJECT_SOURCE_DIR}/artefatos/windows")
