; The per-user installer of the Windows program: norva.exe, its WebView2 loader and the
; licences into %LOCALAPPDATA%\Programs\Norva, with no elevation; a Start-menu shortcut that
; carries the application identifier as its AppUserModelID; the uninstall entry; an
; uninstaller that removes all of it and the URL-scheme registration that the program writes.
;
; Built by package/windows/instalador.cmake, which passes NORVA_DEFINICOES, a file of
; !defines with the project's values (version, identity, the files to ship).

Unicode true
; 64-bit, as the program: the tests' Wine is 64-bit only, and users are on 64-bit Windows.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "${NORVA_DEFINICOES}"

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include WinMessages.nsh
!include Win\COM.nsh
!include Win\Propkey.nsh
!include Win\WinError.nsh
!include Win\WinNT.nsh

!define CHAVE_DE_DESINSTALACAO "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NORVA_IDENTIFICADOR}"
; The registration that the program writes at every start, removed with it.
!define CHAVE_DO_ESQUEMA "Software\Classes\${NORVA_ESQUEMA}"
!define DESINSTALADOR "desinstalar.exe"
!define ATALHO "$SMPROGRAMS\${NORVA_NOME}.lnk"
; The program's single-instance mutex (nomes_de_instancia_unica: identifier + "-sim").
!define MUTEX_DA_INSTANCIA "Local\${NORVA_IDENTIFICADOR}-sim"
; The user's data, kept unless the uninstaller is told otherwise: the window state and
; settings (roaming), the web views' data (local).
!define DADOS_ROAMING "$APPDATA\${NORVA_IDENTIFICADOR}"
!define DADOS_LOCAIS "$LOCALAPPDATA\${NORVA_IDENTIFICADOR}"
; The WebView2 runtime's client key, per machine (on 64-bit Windows) and per user, as
; Microsoft documents it for finding an installed runtime.
!define CLIENTE_DO_RUNTIME "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define PAGINA_DO_RUNTIME "https://go.microsoft.com/fwlink/p/?LinkId=2124703"
; How long a silent run waits for a running Norva to end, in steps of 250 ms (10 s).
!define ESPERA_EM_SILENCIO 40
; The exit code of a silent run that gave up waiting.
!define CODIGO_NORVA_ABERTO 3
!define OPEN_EXISTING 3

Name "${NORVA_NOME}"
OutFile "${NORVA_SAIDA}"
InstallDir "$LOCALAPPDATA\Programs\${NORVA_NOME}"
; An installation over an earlier one goes where that one is.
InstallDirRegKey HKCU "${CHAVE_DE_DESINSTALACAO}" "InstallLocation"
BrandingText "${NORVA_EMPRESA}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${NORVA_VERSAO_NUMEROS}"
VIFileVersion "${NORVA_VERSAO_NUMEROS}"
VIAddVersionKey /LANG=0 "CompanyName" "${NORVA_EMPRESA}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalação e remoção do ${NORVA_NOME}"
VIAddVersionKey /LANG=0 "FileVersion" "${NORVA_VERSAO}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${NORVA_DIREITOS}"
VIAddVersionKey /LANG=0 "ProductName" "${NORVA_NOME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${NORVA_VERSAO}"

Var aviso_inicial
Var aviso_final
Var runtime_presente
Var caixa_dos_dados
Var remover_dados

!define MUI_ICON "${NORVA_ICONE}"
!define MUI_UNICON "${NORVA_ICONE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${NORVA_IMAGEM_LATERAL}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${NORVA_IMAGEM_LATERAL}"

!define MUI_WELCOMEPAGE_TITLE "Instalação do ${NORVA_NOME} ${NORVA_VERSAO}"
!define MUI_WELCOMEPAGE_TEXT "Este assistente instala o ${NORVA_NOME} para você, nesta conta do Windows, sem pedir permissão de administrador.$\r$\n$\r$\nSe o ${NORVA_NOME} estiver aberto, feche-o antes de continuar: suas configurações e sua sessão no Norva Hub são mantidas.$aviso_inicial$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${NORVA_LICENCA}"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "O ${NORVA_NOME} foi instalado"
!define MUI_FINISHPAGE_TEXT "O ${NORVA_NOME} está no menu Iniciar.$aviso_final"
!define MUI_FINISHPAGE_RUN "$INSTDIR\norva.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o ${NORVA_NOME} agora"
!define MUI_FINISHPAGE_LINK "Baixar o WebView2 Runtime da Microsoft"
!define MUI_FINISHPAGE_LINK_LOCATION "${PAGINA_DO_RUNTIME}"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW mostrar_a_pagina_final
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.criar_a_pagina_de_remocao un.sair_da_pagina_de_remocao
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "O ${NORVA_NOME} foi removido"
!define MUI_FINISHPAGE_TEXT "O ${NORVA_NOME} foi removido desta conta do Windows."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "PortugueseBR"

; ---- A running Norva -------------------------------------------------------------------

; Pushes 1 when a Norva runs: its single-instance mutex exists, or a process holds the
; installed norva.exe (Windows keeps a running program's file from being opened for writing).
!macro NORVA_EM_EXECUCAO prefixo
Function ${prefixo}norva_em_execucao
  Push $0
  Push $1
  StrCpy $1 0
  System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${MUTEX_DA_INSTANCIA}") p.r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $1 1
  ${ElseIf} ${FileExists} "$INSTDIR\norva.exe"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\norva.exe", i ${GENERIC_WRITE}, i 0, p 0, i ${OPEN_EXISTING}, i 0, p 0) p.r0 ?e'
    Pop $1
    ${If} $0 P<> -1
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $1 0
    ${ElseIf} $1 = ${ERROR_SHARING_VIOLATION}
      StrCpy $1 1
    ${Else}
      StrCpy $1 0
    ${EndIf}
  ${EndIf}
  Exch $1
  Exch
  Pop $0
FunctionEnd

; Returns once no Norva runs. There is no request to quit that the program answers, so the
; person is asked to close it; a silent run waits a bounded time, then ends with its own code.
Function ${prefixo}esperar_o_norva_fechar
  Push $0
  Push $1
  StrCpy $1 0
  ${Do}
    Call ${prefixo}norva_em_execucao
    Pop $0
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      ${If} $1 >= ${ESPERA_EM_SILENCIO}
        SetErrorLevel ${CODIGO_NORVA_ABERTO}
        Quit
      ${EndIf}
      IntOp $1 $1 + 1
      Sleep 250
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O ${NORVA_NOME} está aberto.$\r$\n$\r$\nFeche o ${NORVA_NOME} (também o ícone dele na área de notificação, perto do relógio) e tente de novo." IDRETRY repetir
      SetErrorLevel ${CODIGO_NORVA_ABERTO}
      Quit
      repetir:
    ${EndIf}
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro NORVA_EM_EXECUCAO ""
!insertmacro NORVA_EM_EXECUCAO "un."

; ---- The WebView2 runtime --------------------------------------------------------------

; Sets $runtime_presente to 1 when either client key names a version: a missing or empty
; "pv", or "0.0.0.0", means that no runtime is installed there.
Function procurar_o_runtime
  Push $0
  StrCpy $runtime_presente 0
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${CLIENTE_DO_RUNTIME}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\${CLIENTE_DO_RUNTIME}" "pv"
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 != "0.0.0.0"
    StrCpy $runtime_presente 1
  ${EndIf}
  Pop $0
FunctionEnd

Function .onInit
  Call procurar_o_runtime
  ${If} $runtime_presente = 0
    StrCpy $aviso_inicial "$\r$\n$\r$\nO ${NORVA_NOME} precisa do Microsoft Edge WebView2 Runtime, que não foi encontrado neste computador. O instalador não o baixa: ao final, ele indica a página da Microsoft de onde baixá-lo."
    StrCpy $aviso_final "$\r$\n$\r$\nPara abri-lo, falta o Microsoft Edge WebView2 Runtime, que não foi encontrado neste computador. Baixe-o e instale-o pela página da Microsoft, no endereço abaixo."
  ${EndIf}
  ${IfNot} ${Silent}
    Call esperar_o_norva_fechar
  ${EndIf}
FunctionEnd

; Without a runtime the program could not open: the last page offers Microsoft's page instead.
Function mostrar_a_pagina_final
  ${If} $runtime_presente = 0
    ${NSD_Uncheck} $mui.FinishPage.Run
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${Else}
    ShowWindow $mui.FinishPage.Link ${SW_HIDE}
  ${EndIf}
FunctionEnd

; ---- Installation ----------------------------------------------------------------------

; The Start-menu shortcut, made through the shell's own link object so that its property
; store carries the AppUserModelID: the taskbar then groups the program's window with it.
Function criar_o_atalho
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $4 1
  !insertmacro ComHlpr_CreateInProcInstance ${CLSID_ShellLink} ${IID_IShellLink} r0 ""
  ${If} $0 P<> 0
    ${IShellLink::SetPath} $0 '("$INSTDIR\norva.exe").r1'
    ${IShellLink::SetIconLocation} $0 '("$INSTDIR\norva.exe", 0)'
    ${IShellLink::SetWorkingDirectory} $0 '("$INSTDIR")'
    ${IShellLink::SetDescription} $0 '("${NORVA_DESCRICAO}")'
    ${IUnknown::QueryInterface} $0 '("${IID_IPropertyStore}", .r2)'
    ${If} $1 = 0
    ${AndIf} $2 P<> 0
      ; An AppUserModelID has at most 128 characters.
      System::Call '*${SYSSTRUCT_PROPERTYKEY}(${PKEY_AppUserModel_ID})p.r3'
      System::Call '*(&w129 "${NORVA_IDENTIFICADOR}")p.r5'
      System::Call '*${SYSSTRUCT_PROPVARIANT}(${VT_LPWSTR},,p r5)p.r1'
      ${IPropertyStore::SetValue} $2 '($3, $1).r4'
      ${If} $4 = 0
        ${IPropertyStore::Commit} $2 '().r4'
      ${EndIf}
      System::Free $1
      System::Free $3
      System::Free $5
      ${IUnknown::Release} $2 ""
      ${If} $4 = 0
        ${IUnknown::QueryInterface} $0 '("${IID_IPersistFile}", .r2)'
        StrCpy $4 1
        ${If} $2 P<> 0
          ${IPersistFile::Save} $2 '("${ATALHO}", 1).r4'
          ${IUnknown::Release} $2 ""
        ${EndIf}
      ${EndIf}
    ${EndIf}
    ${IUnknown::Release} $0 ""
  ${EndIf}
  ${If} $4 <> 0
    Abort "Não foi possível criar o atalho do ${NORVA_NOME} no menu Iniciar."
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section
  Call esperar_o_norva_fechar
  SetOutPath "$INSTDIR"
  File "/oname=norva.exe" "${NORVA_PROGRAMA}"
  File "/oname=WebView2Loader.dll" "${NORVA_CARREGADOR}"
  SetOutPath "$INSTDIR\licencas"
  File "/oname=LICENCA.txt" "${NORVA_LICENCA}"
  File "/oname=OFL-archivo.txt" "${NORVA_LICENCA_ARCHIVO}"
  File "/oname=OFL-ibm-plex-mono.txt" "${NORVA_LICENCA_IBM_PLEX_MONO}"
  File "/oname=WebView2-LICENSE.txt" "${NORVA_LICENCA_WEBVIEW2}"
  File "/oname=WebView2-NOTICE.txt" "${NORVA_AVISOS_WEBVIEW2}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"

  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "DisplayName" "${NORVA_NOME}"
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "DisplayVersion" "${NORVA_VERSAO}"
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "Publisher" "${NORVA_EMPRESA}"
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "DisplayIcon" "$INSTDIR\norva.exe,0"
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
  WriteRegStr HKCU "${CHAVE_DE_DESINSTALACAO}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
  WriteRegDWORD HKCU "${CHAVE_DE_DESINSTALACAO}" "NoModify" 1
  WriteRegDWORD HKCU "${CHAVE_DE_DESINSTALACAO}" "NoRepair" 1
  ; In KiB, as the system's list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CHAVE_DE_DESINSTALACAO}" "EstimatedSize" $0

  Call criar_o_atalho
SectionEnd

; ---- Uninstallation --------------------------------------------------------------------

Function un.onInit
  StrCpy $remover_dados 0
  ${IfNot} ${Silent}
    Call un.esperar_o_norva_fechar
  ${EndIf}
FunctionEnd

Function un.criar_a_pagina_de_remocao
  !insertmacro MUI_HEADER_TEXT "Desinstalar o ${NORVA_NOME}" "Remover o ${NORVA_NOME} desta conta do Windows."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 60u "O ${NORVA_NOME} será removido de:$\r$\n$INSTDIR$\r$\n$\r$\nSuas configurações, sua sessão no Norva Hub e os dados das páginas ficam guardados neste computador para uma próxima instalação, a menos que você marque a caixa abaixo."
  Pop $0
  ${NSD_CreateCheckbox} 0 70u 100% 12u "&Remover também os meus dados do ${NORVA_NOME}"
  Pop $caixa_dos_dados
  ${NSD_SetFocus} $caixa_dos_dados
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^UninstallBtn)"
  nsDialogs::Show
FunctionEnd

Function un.sair_da_pagina_de_remocao
  ${NSD_GetState} $caixa_dos_dados $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $remover_dados 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.esperar_o_norva_fechar
  Delete "${ATALHO}"
  DeleteRegKey HKCU "${CHAVE_DO_ESQUEMA}"
  DeleteRegKey HKCU "${CHAVE_DE_DESINSTALACAO}"
  ${If} $remover_dados = 1
    RMDir /r "${DADOS_ROAMING}"
    RMDir /r "${DADOS_LOCAIS}"
  ${EndIf}
  ; Only what the installer put there: a folder chosen with /D may hold other files.
  Delete "$INSTDIR\licencas\LICENCA.txt"
  Delete "$INSTDIR\licencas\OFL-archivo.txt"
  Delete "$INSTDIR\licencas\OFL-ibm-plex-mono.txt"
  Delete "$INSTDIR\licencas\WebView2-LICENSE.txt"
  Delete "$INSTDIR\licencas\WebView2-NOTICE.txt"
  RMDir "$INSTDIR\licencas"
  Delete "$INSTDIR\norva.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\${DESINSTALADOR}"
  RMDir "$INSTDIR"
SectionEnd
