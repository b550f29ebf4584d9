// ICU's C API for the URL parser, from the icu.dll that Windows 10 1903 and later ship.
//
// The parser calls these functions by their plain names, as the system's icu.dll exports
// them; each one here forwards to that DLL, loaded at first use. Without it (an older
// Windows), the domain conversions fail as ICU itself fails: with an error status.
#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <windows.h>

namespace {

struct icu_do_sistema {
  decltype(&uidna_openUTS46) abrir_uts46 = nullptr;
  decltype(&uidna_nameToASCII_UTF8) para_ascii = nullptr;
  decltype(&uidna_nameToUnicodeUTF8) para_unicode = nullptr;
  decltype(&u_charDirection) direcao = nullptr;
};

template <class funcao>
funcao procurar(HMODULE dll, const char* nome) {
  // GetProcAddress gives every export one function type; the real one is ICU's.
  return reinterpret_cast<funcao>(reinterpret_cast<void*>(::GetProcAddress(dll, nome)));
}

const icu_do_sistema& dll_do_icu() {
  static const icu_do_sistema carregado = [] {
    icu_do_sistema f;
    // The system folder only: an icu.dll beside the program or in the working folder is not
    // Windows' own.
    HMODULE dll = ::LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dll != nullptr) {
      f.abrir_uts46 = procurar<decltype(f.abrir_uts46)>(dll, "uidna_openUTS46");
      f.para_ascii = procurar<decltype(f.para_ascii)>(dll, "uidna_nameToASCII_UTF8");
      f.para_unicode = procurar<decltype(f.para_unicode)>(dll, "uidna_nameToUnicodeUTF8");
      f.direcao = procurar<decltype(f.direcao)>(dll, "u_charDirection");
    }
    return f;
  }();
  return carregado;
}

bool falhou_antes(const UErrorCode* estado) { return estado == nullptr || U_FAILURE(*estado); }

}  // namespace

// ICU's own parameter names, as its header declares them.
extern "C" {

UIDNA* uidna_openUTS46(uint32_t options, UErrorCode* pErrorCode) {
  if (falhou_antes(pErrorCode)) {
    return nullptr;
  }
  if (dll_do_icu().abrir_uts46 == nullptr) {
    *pErrorCode = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  }
  return dll_do_icu().abrir_uts46(options, pErrorCode);
}

int32_t uidna_nameToASCII_UTF8(const UIDNA* idna, const char* name, int32_t length, char* dest,
                               int32_t capacity, UIDNAInfo* pInfo, UErrorCode* pErrorCode) {
  if (falhou_antes(pErrorCode)) {
    return 0;
  }
  if (dll_do_icu().para_ascii == nullptr) {
    *pErrorCode = U_MISSING_RESOURCE_ERROR;
    return 0;
  }
  return dll_do_icu().para_ascii(idna, name, length, dest, capacity, pInfo, pErrorCode);
}

int32_t uidna_nameToUnicodeUTF8(const UIDNA* idna, const char* name, int32_t length, char* dest,
                                int32_t capacity, UIDNAInfo* pInfo, UErrorCode* pErrorCode) {
  if (falhou_antes(pErrorCode)) {
    return 0;
  }
  if (dll_do_icu().para_unicode == nullptr) {
    *pErrorCode = U_MISSING_RESOURCE_ERROR;
    return 0;
  }
  return dll_do_icu().para_unicode(idna, name, length, dest, capacity, pInfo, pErrorCode);
}

UCharDirection u_charDirection(UChar32 c) {
  // Without ICU no domain is converted at all, so no direction is ever asked for.
  return dll_do_icu().direcao != nullptr ? dll_do_icu().direcao(c) : U_LEFT_TO_RIGHT;
}

}  // extern "C"
