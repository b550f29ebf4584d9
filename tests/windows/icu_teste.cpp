// ICU from Windows' own icu.dll, in the system folder: an icu.dll beside the program, which
// the build puts beside these tests for this check, is never the one loaded.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "url/url.h"

namespace norva {
namespace {

std::filesystem::path pasta_do_sistema() {
  std::wstring pasta(MAX_PATH, L'\0');
  pasta.resize(::GetSystemDirectoryW(pasta.data(), MAX_PATH));
  return pasta;
}

TEST(IcuDoSistema, DominioUnicodeConvertidoPeloIcuDaPastaDoSistema) {
  EXPECT_EQ(url::domain_to_ascii("b\xC3\xBC"
                                 "cher.exemplo"),
            "xn--bcher-kva.exemplo");
  HMODULE icu = ::GetModuleHandleW(L"icu.dll");
  ASSERT_NE(icu, nullptr);
  std::wstring arquivo(MAX_PATH, L'\0');
  arquivo.resize(::GetModuleFileNameW(icu, arquivo.data(), MAX_PATH));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path{arquivo}.parent_path(),
                                          pasta_do_sistema()));
}

}  // namespace
}  // namespace norva
