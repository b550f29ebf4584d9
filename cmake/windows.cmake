# The Windows build's dependencies and settings, included by the top-level CMakeLists.txt in
# place of the Linux build's pkg-config lookups. Cross-compiled from Debian with
# cmake/mingw-w64-x86_64.cmake; the same file serves a MinGW-w64 build on Windows.

# The WebView2 SDK: the NuGet package Microsoft.Web.WebView2 in its own layout, never copied in.
set(NORVA_WEBVIEW2_SDK "" CACHE PATH
    "Folder of the Microsoft.Web.WebView2 NuGet package (holds build/native/include/WebView2.h)")
set(norva_webview2_cabecalho ${NORVA_WEBVIEW2_SDK}/build/native/include/WebView2.h)
set(norva_webview2_carregador ${NORVA_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll)
if(NOT NORVA_WEBVIEW2_SDK OR NOT EXISTS ${norva_webview2_cabecalho}
   OR NOT EXISTS ${norva_webview2_carregador})
  message(FATAL_ERROR
    "NORVA_WEBVIEW2_SDK must name the folder of the Microsoft.Web.WebView2 NuGet package, with "
    "build/native/include/WebView2.h and build/native/x64/WebView2Loader.dll inside it "
    "(now: '${NORVA_WEBVIEW2_SDK}'). Pass -DNORVA_WEBVIEW2_SDK=<folder>.")
endif()

# Wide Win32 calls everywhere; Windows 10 declarations (GetAddrInfoExCancel and the like).
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)
# The MinGW runtime goes into each program: norva.exe and WebView2Loader.dll are all that a
# user's machine needs, and Wine finds no MinGW DLL to load.
add_link_options(-static)

# Headers that the rules share with the Linux build (ICU's C API, nlohmann/json) are taken
# from the build machine, but copied apart: its /usr/include on the include path would put
# the C library's headers in front of MinGW-w64's.
find_path(NORVA_ICU_CABECALHOS unicode/uidna.h CMAKE_FIND_ROOT_PATH_BOTH
          DOC "Folder that holds ICU's unicode/ headers")
find_path(NORVA_JSON_CABECALHOS nlohmann/json.hpp CMAKE_FIND_ROOT_PATH_BOTH
          DOC "Folder that holds nlohmann/json.hpp")
if(NOT NORVA_ICU_CABECALHOS OR NOT NORVA_JSON_CABECALHOS)
  message(FATAL_ERROR "ICU's C headers (Debian libicu-dev) and nlohmann/json "
                      "(nlohmann-json3-dev) are needed: set NORVA_ICU_CABECALHOS and "
                      "NORVA_JSON_CABECALHOS to the folders that hold unicode/ and nlohmann/")
endif()
set(norva_cabecalhos_copiados ${PROJECT_BINARY_DIR}/cabecalhos)
file(COPY ${NORVA_ICU_CABECALHOS}/unicode ${NORVA_JSON_CABECALHOS}/nlohmann
     DESTINATION ${norva_cabecalhos_copiados})

# ICU is Windows' own icu.dll, loaded at run time, whose C API carries plain names; the rules
# link it under the name that the Linux build's pkg-config lookup gives it.
add_library(norva_icu_do_windows STATIC ${PROJECT_SOURCE_DIR}/src/plataforma/windows/icu.cpp)
target_include_directories(norva_icu_do_windows SYSTEM PUBLIC ${norva_cabecalhos_copiados})
# U_EXPORT empty: the program defines the functions that it forwards and exports none.
target_compile_definitions(norva_icu_do_windows PUBLIC U_DISABLE_RENAMING=1 U_EXPORT=
                                                       U_SHOW_CPLUSPLUS_API=0)
add_library(PkgConfig::ICU ALIAS norva_icu_do_windows)

# find_package() of the top-level file and of tests/ finds these first.
# Its version macros live in json.hpp itself or, since 3.11, in detail/abi_macros.hpp.
foreach(arquivo detail/abi_macros.hpp json.hpp)
  if(NOT norva_json_versao AND EXISTS ${NORVA_JSON_CABECALHOS}/nlohmann/${arquivo})
    file(STRINGS ${NORVA_JSON_CABECALHOS}/nlohmann/${arquivo} norva_json_versao
         REGEX "^#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+")
  endif()
endforeach()
string(REGEX REPLACE "#define NLOHMANN_JSON_VERSION_[A-Z]+ +([0-9]+)[^;]*" "\\1"
       norva_json_versao "${norva_json_versao}")
string(REPLACE ";" "." norva_json_versao "${norva_json_versao}")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "    INTERFACE_INCLUDE_DIRECTORIES \"${norva_cabecalhos_copiados}\")\n"
     "endif()\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION ${norva_json_versao})\n"
     "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
     "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
     "else()\n"
     "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
     "endif()\n")

# GoogleTest built from source with this toolchain (Debian `googletest`), without our
# warning flags, which are not its own.
set(NORVA_GOOGLETEST_FONTES /usr/src/googletest CACHE PATH "GoogleTest's source folder")
if(NORVA_TESTS AND EXISTS ${NORVA_GOOGLETEST_FONTES}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NORVA_GOOGLETEST_FONTES} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(alvo gtest gtest_main gmock gmock_main)
    set_property(TARGET ${alvo} PROPERTY COMPILE_OPTIONS "")
  endforeach()
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
       "# GTest::gtest, GTest::gtest_main and GTest::gmock come from the source tree.\n")
endif()

if(CMAKE_CROSSCOMPILING)
  # Tests run under Wine, in the prefix that scripts/testar-windows prepares; listing the
  # tests of an executable waits for ctest, so that building needs no Wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-emulador)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
