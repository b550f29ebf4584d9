; The installer of the Windows program, for one of two scopes: for the current user (the
; default, no elevation) into %LOCALAPPDATA%\Programs\Norva with its entries under HKCU, or
; for every user of the machine (/ALLUSERS, elevated) into %ProgramFiles%\Norva with its
; entries under HKLM and the URL scheme under HKLM\Software\Classes as well. Either way:
; norva.exe, its WebView2 loader and the licences; a Start-menu shortcut that carries the
; application identifier as its AppUserModelID; the uninstall entry; an uninstaller that
; removes all of it. An installation over an earlier one of the same scope first asks a
; running Norva to quit through its hand-over window; a newer one is kept unless /FORCAR.
; What each run did goes to %TEMP%\norva-instalacao.log.
;
; Exit codes: 0 done, 1 cancelled, 2 failed (an unknown switch, a downgrade, no elevation for
; /ALLUSERS, a file that could not be written), 3 a running Norva could not be closed.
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
!include WordFunc.nsh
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
; $SMPROGRAMS is the user's or, for every user, the common one (SetShellVarContext).
!define ATALHO "$SMPROGRAMS\${NORVA_NOME}.lnk"
; The user's data, kept unless the uninstaller is told otherwise: the window state and
; settings (roaming), the web views' data (local).
!define DADOS_ROAMING "$APPDATA\${NORVA_IDENTIFICADOR}"
!define DADOS_LOCAIS "$LOCALAPPDATA\${NORVA_IDENTIFICADOR}"
; The WebView2 runtime's client key, per machine (on 64-bit Windows) and per user, as
; Microsoft documents it for finding an installed runtime.
!define CLIENTE_DO_RUNTIME "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define PAGINA_DO_RUNTIME "https://go.microsoft.com/fwlink/p/?LinkId=2124703"
; How long a run waits for a running Norva to end once asked to quit, in steps of 250 ms (10 s).
!define ESPERA_EM_SILENCIO 40
; The exit codes beside NSIS's own 0 (done), 1 (cancelled) and 2 (aborted).
!define CODIGO_FALHOU 2
!define CODIGO_NORVA_ABERTO 3
!define OPEN_EXISTING 3
!define SMTO_ABORTIFHUNG 2
!define REGISTRO_DA_EXECUCAO "$TEMP\norva-instalacao.log"
!define USO "Uso: norva-${NORVA_VERSAO}-setup.exe [/S] [/ALLUSERS | /CURRENTUSER] [/FORCAR] [/D=pasta]$\r$\n$\r$\n  /S            sem janelas$\r$\n  /ALLUSERS     para todos os usuários deste computador, em %ProgramFiles%\${NORVA_NOME} (requer administrador)$\r$\n  /CURRENTUSER  só para o usuário atual, em %LOCALAPPDATA%\Programs\${NORVA_NOME} (o padrão)$\r$\n  /FORCAR       instala mesmo sobre uma versão mais nova$\r$\n  /D=pasta      a pasta da instalação (por último, sem aspas)$\r$\n$\r$\nCódigos de saída: 0 feito, 1 cancelado, 2 falhou, 3 um ${NORVA_NOME} aberto não pôde ser fechado."

Name "${NORVA_NOME}"
OutFile "${NORVA_SAIDA}"
; The scope decides the folder (and an installation over an earlier one goes where that one
; is) unless /D= names one.
InstallDir "$LOCALAPPDATA\Programs\${NORVA_NOME}"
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
; "usuario" or "maquina"; what the command line asked for ("" when neither switch).
Var escopo
Var escopo_pedido
Var forcar
Var pasta_pedida
Var administrador
Var opcao_usuario
Var opcao_maquina

!define MUI_ICON "${NORVA_ICONE}"
!define MUI_UNICON "${NORVA_ICONE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${NORVA_IMAGEM_LATERAL}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${NORVA_IMAGEM_LATERAL}"

!define MUI_WELCOMEPAGE_TITLE "Instalação do ${NORVA_NOME} ${NORVA_VERSAO}"
!define MUI_WELCOMEPAGE_TEXT "Este assistente instala o ${NORVA_NOME} para você, nesta conta do Windows, ou para todos os usuários deste computador.$\r$\n$\r$\nSe o ${NORVA_NOME} estiver aberto, ele é fechado antes da instalação: suas configurações e sua sessão no Norva Hub são mantidas.$aviso_inicial$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
Page custom criar_a_pagina_do_escopo sair_da_pagina_do_escopo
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
!define MUI_FINISHPAGE_TEXT "O ${NORVA_NOME} foi removido deste computador."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "PortugueseBR"

; ---- Command line, elevation and the run's log -------------------------------------------

; Ends the run with `codigo` after saying why: in a box, or on the standard error stream when
; silent; in the log either way.
!macro FALHAR prefixo codigo texto
  Push "${texto}"
  Call ${prefixo}registrar
  ${If} ${Silent}
    Push "${texto}"
    Call ${prefixo}escrever_no_erro_padrao
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP "${texto}"
  ${EndIf}
  SetErrorLevel ${codigo}
  Quit
!macroend


!macro NORVA_COMUM prefixo
; Appends the line on the stack to the run's log, with the time.
Function ${prefixo}registrar
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  ClearErrors
  ${IfNot} ${FileExists} "${REGISTRO_DA_EXECUCAO}"
    FileOpen $1 "${REGISTRO_DA_EXECUCAO}" w
    FileWriteUTF16LE /BOM $1 ""
  ${Else}
    FileOpen $1 "${REGISTRO_DA_EXECUCAO}" a
    FileSeek $1 0 END
  ${EndIf}
  ${IfNot} ${Errors}
    ${GetTime} "" "L" $2 $3 $4 $5 $6 $7 $R9
    FileWriteUTF16LE $1 "$4-$3-$2 $6:$7:$R9 $0$\r$\n"
    FileClose $1
  ${EndIf}
  ClearErrors
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Writes the text on the stack, in UTF-8, to the standard error stream of whoever started the
; run, when it has one: a silent run has no window to say it in.
Function ${prefixo}escrever_no_erro_padrao
  Exch $0
  Push $1
  Push $2
  Push $3
  System::Call 'kernel32::GetStdHandle(i -12) p.r1'
  ${If} $1 P<> 0
  ${AndIf} $1 P<> -1
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i -1, p 0, i 0, p 0, p 0) i.r2'
    ${If} $2 > 1
      System::Alloc $2
      Pop $3
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i -1, p r3, i r2, p 0, p 0)'
      IntOp $2 $2 - 1
      System::Call 'kernel32::WriteFile(p r1, p r3, i r2, *i 0, p 0)'
      System::Free $3
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd


; Reads the switches: /S, /D= and _?= are NSIS's own (the last two take the rest of the line,
; and NSIS may have taken them off already),
; /ALLUSERS and /CURRENTUSER the scope, /FORCAR a downgrade. Anything else: the usage text and
; the failure code, before anything is changed.
Function ${prefixo}ler_a_linha_de_comando
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $escopo_pedido ""
  StrCpy $forcar 0
  StrCpy $pasta_pedida 0
  ${GetParameters} $0
  StrCpy $1 0
  ${Do}
    StrCpy $2 $0 1 $1
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    ${If} $2 == " "
      IntOp $1 $1 + 1
      ${Continue}
    ${EndIf}
    StrCpy $3 ""
    ${Do}
      StrCpy $2 $0 1 $1
      ${If} $2 == ""
      ${OrIf} $2 == " "
        ${Break}
      ${EndIf}
      StrCpy $3 "$3$2"
      IntOp $1 $1 + 1
      StrCpy $2 $3 3
      ${If} $2 == "/D="
      ${OrIf} $2 == "_?="
        ${Break}
      ${EndIf}
    ${Loop}
    StrCpy $2 $3 3
    ${If} $2 == "/D="
    ${OrIf} $2 == "_?="
      StrCpy $pasta_pedida 1
      ${Break}
    ${ElseIf} $3 == "/S"
    ${ElseIf} $3 == "/NCRC"
    ${ElseIf} $3 == "/ALLUSERS"
      StrCpy $escopo_pedido "maquina"
    ${ElseIf} $3 == "/CURRENTUSER"
      StrCpy $escopo_pedido "usuario"
    ${ElseIf} $3 == "/FORCAR"
      StrCpy $forcar 1
    ${Else}
      Push "Opção desconhecida: $3"
      Call ${prefixo}registrar
      ${If} ${Silent}
        Push "Opção desconhecida: $3$\r$\n$\r$\n${USO}"
        Call ${prefixo}escrever_no_erro_padrao
      ${Else}
        MessageBox MB_OK|MB_ICONSTOP "Opção desconhecida: $3$\r$\n$\r$\n${USO}"
      ${EndIf}
      SetErrorLevel ${CODIGO_FALHOU}
      Quit
    ${EndIf}
  ${Loop}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; $administrador is 1 when this process may write for every user (an elevated administrator,
; or SYSTEM).
Function ${prefixo}ver_a_elevacao
  Push $0
  StrCpy $administrador 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $administrador 1
  ${EndIf}
  Pop $0
FunctionEnd

; The scope in $escopo: the shell folders and SHCTX follow it, and so does the folder unless
; the command line named one.
Function ${prefixo}aplicar_o_escopo
  Push $0
  ${If} $escopo == "maquina"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ${If} $pasta_pedida = 0
    ReadRegStr $0 SHCTX "${CHAVE_DE_DESINSTALACAO}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${ElseIf} $escopo == "maquina"
      StrCpy $INSTDIR "$PROGRAMFILES64\${NORVA_NOME}"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NORVA_NOME}"
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro NORVA_COMUM ""
!insertmacro NORVA_COMUM "un."

; ---- A running Norva -------------------------------------------------------------------

; Pushes 1 when the Norva that this run replaces runs: its hand-over window is there, in a
; process of this user's running $INSTDIR\norva.exe (norva_instancia.dll asks as the program
; itself does), or a process holds that file (Windows keeps a running program's file from
; being opened for writing; this also sees one of another session).
!macro NORVA_EM_EXECUCAO prefixo
Function ${prefixo}norva_em_execucao
  Push $0
  Push $1
  StrCpy $1 0
  System::Call '$PLUGINSDIR\norva_instancia.dll::norva_em_execucao(w "$INSTDIR\norva.exe") i.r0'
  ${If} $0 = 1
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

; Asks the running Norva to quit as the tray's Sair does: WM_CLOSE to its hand-over window,
; once norva_instancia.dll has found it to be this user's $INSTDIR\norva.exe; the program
; saves the window's state and ends with 0.
Function ${prefixo}pedir_ao_norva_para_sair
  Push $0
  System::Call '$PLUGINSDIR\norva_instancia.dll::norva_pedir_para_sair(w "$INSTDIR\norva.exe", i 5000) i.r0'
  ${If} $0 = 1
    Push "pedido ao ${NORVA_NOME} aberto que saia"
    Call ${prefixo}registrar
  ${EndIf}
  Pop $0
FunctionEnd

; Returns once no Norva runs, after asking it to quit and waiting a bounded time. One that
; stays (another session's, or one that does not answer): the person is told and may try
; again; a silent run ends with its own code.
Function ${prefixo}esperar_o_norva_fechar
  Push $0
  Push $1
  ${Do}
    Call ${prefixo}norva_em_execucao
    Pop $0
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    Call ${prefixo}pedir_ao_norva_para_sair
    StrCpy $1 0
    ${Do}
      Sleep 250
      IntOp $1 $1 + 1
      Call ${prefixo}norva_em_execucao
      Pop $0
      ${If} $0 = 0
      ${OrIf} $1 >= ${ESPERA_EM_SILENCIO}
        ${ExitDo}
      ${EndIf}
    ${Loop}
    ${If} $0 = 0
      Push "o ${NORVA_NOME} aberto saiu"
      Call ${prefixo}registrar
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      !insertmacro FALHAR "${prefixo}" ${CODIGO_NORVA_ABERTO} "O ${NORVA_NOME} está aberto e não pôde ser fechado."
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O ${NORVA_NOME} está aberto.$\r$\n$\r$\nFeche o ${NORVA_NOME} (também o ícone dele na área de notificação, perto do relógio) e tente de novo." IDRETRY repetir
    Push "o ${NORVA_NOME} aberto não pôde ser fechado"
    Call ${prefixo}registrar
    SetErrorLevel ${CODIGO_NORVA_ABERTO}
    Quit
    repetir:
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

; Ends the run when this scope holds a newer version, unless /FORCAR.
Function verificar_a_versao
  Push $0
  Push $1
  ReadRegStr $0 SHCTX "${CHAVE_DE_DESINSTALACAO}" "DisplayVersion"
  ${If} $0 != ""
    Push "versão instalada: $0"
    Call registrar
    ${VersionCompare} "$0" "${NORVA_VERSAO}" $1
    ${If} $1 = 1
    ${AndIf} $forcar = 0
      !insertmacro FALHAR "" ${CODIGO_FALHOU} "O ${NORVA_NOME} $0, mais novo que este (${NORVA_VERSAO}), já está instalado. Para instalar este por cima dele, use a opção /FORCAR."
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; A per-machine installation needs an elevated process; without one nothing is changed.
Function exigir_a_elevacao
  ${If} $escopo == "maquina"
  ${AndIf} $administrador = 0
    !insertmacro FALHAR "" ${CODIGO_FALHOU} "A instalação para todos os usuários (/ALLUSERS) precisa de permissão de administrador: abra o instalador como administrador, ou instale só para você (/CURRENTUSER)."
  ${EndIf}
FunctionEnd

Function .onInit
  Push "${NORVA_NOME} ${NORVA_VERSAO}: instalação, linha de comando: $CMDLINE"
  Call registrar
  InitPluginsDir
  File "/oname=$PLUGINSDIR\norva_instancia.dll" "${NORVA_INSTANCIA}"
  Call ler_a_linha_de_comando
  ; NSIS takes /D= off the command line before this runs, and leaves its folder in $INSTDIR.
  ${If} $INSTDIR != "$LOCALAPPDATA\Programs\${NORVA_NOME}"
    StrCpy $pasta_pedida 1
  ${EndIf}
  Call ver_a_elevacao
  ; Without a switch, per user; an interactive run lets the person choose on its second page.
  StrCpy $escopo "usuario"
  ${If} $escopo_pedido != ""
    StrCpy $escopo $escopo_pedido
  ${EndIf}
  Call exigir_a_elevacao
  Call aplicar_o_escopo
  ${If} ${Silent}
  ${OrIf} $escopo_pedido != ""
    Call verificar_a_versao
  ${EndIf}
  Call procurar_o_runtime
  ${If} $runtime_presente = 0
    StrCpy $aviso_inicial "$\r$\n$\r$\nO ${NORVA_NOME} precisa do Microsoft Edge WebView2 Runtime, que não foi encontrado neste computador. O instalador não o baixa: ao final, ele indica a página da Microsoft de onde baixá-lo."
    StrCpy $aviso_final "$\r$\n$\r$\nPara abri-lo, falta o Microsoft Edge WebView2 Runtime, que não foi encontrado neste computador. Baixe-o e instale-o pela página da Microsoft, no endereço abaixo."
  ${EndIf}
  ; A running Norva is asked to quit when the files are about to be written, not before the
  ; person has chosen to install.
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

; ---- Scope -----------------------------------------------------------------------------

; Shown when the command line chose no scope. Every user's needs an elevated installer, so
; without one its option is off and says why.
Function criar_a_pagina_do_escopo
  ${If} $escopo_pedido != ""
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Para quem instalar" "Escolha quem vai usar o ${NORVA_NOME} neste computador."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 0 100% 12u "Só para &mim, nesta conta do Windows"
  Pop $opcao_usuario
  ${NSD_CreateLabel} 12u 14u -12u 20u "Em $LOCALAPPDATA\Programs\${NORVA_NOME}, sem pedir permissão de administrador."
  Pop $0
  ${NSD_CreateRadioButton} 0 42u 100% 12u "Para &todos os usuários deste computador"
  Pop $opcao_maquina
  ${If} $administrador = 1
    ${NSD_CreateLabel} 12u 56u -12u 20u "Em $PROGRAMFILES64\${NORVA_NOME}, com um atalho no menu Iniciar de todos."
  ${Else}
    ${NSD_CreateLabel} 12u 56u -12u 30u "Precisa de permissão de administrador: para isso, feche o instalador e abra-o de novo com o botão direito, em “Executar como administrador”."
    EnableWindow $opcao_maquina 0
  ${EndIf}
  Pop $0
  ${If} $escopo == "maquina"
    ${NSD_Check} $opcao_maquina
    ${NSD_SetFocus} $opcao_maquina
  ${Else}
    ${NSD_Check} $opcao_usuario
    ${NSD_SetFocus} $opcao_usuario
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function sair_da_pagina_do_escopo
  ${NSD_GetState} $opcao_maquina $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $escopo "maquina"
  ${Else}
    StrCpy $escopo "usuario"
  ${EndIf}
  Call aplicar_o_escopo
  Call verificar_a_versao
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

; Writes a file of the installation, or ends the run with the failure code.
!macro INSTALAR_ARQUIVO destino origem
  ClearErrors
  File "/oname=${destino}" "${origem}"
  ${If} ${Errors}
    Push "não foi possível gravar $OUTDIR\${destino}"
    Call registrar
    SetErrorLevel ${CODIGO_FALHOU}
    Abort "Não foi possível gravar $OUTDIR\${destino}."
  ${EndIf}
!macroend

Section
  Call esperar_o_norva_fechar
  Push "instalando ${NORVA_VERSAO} para $escopo em $INSTDIR"
  Call registrar
  SetOverwrite on
  SetOutPath "$INSTDIR"
  !insertmacro INSTALAR_ARQUIVO norva.exe "${NORVA_PROGRAMA}"
  !insertmacro INSTALAR_ARQUIVO WebView2Loader.dll "${NORVA_CARREGADOR}"
  SetOutPath "$INSTDIR\licencas"
  !insertmacro INSTALAR_ARQUIVO LICENCA.txt "${NORVA_LICENCA}"
  !insertmacro INSTALAR_ARQUIVO OFL-archivo.txt "${NORVA_LICENCA_ARCHIVO}"
  !insertmacro INSTALAR_ARQUIVO OFL-ibm-plex-mono.txt "${NORVA_LICENCA_IBM_PLEX_MONO}"
  !insertmacro INSTALAR_ARQUIVO WebView2-LICENSE.txt "${NORVA_LICENCA_WEBVIEW2}"
  !insertmacro INSTALAR_ARQUIVO WebView2-NOTICE.txt "${NORVA_AVISOS_WEBVIEW2}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"

  ; SHCTX: HKCU for the current user, HKLM for every user.
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "DisplayName" "${NORVA_NOME}"
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "DisplayVersion" "${NORVA_VERSAO}"
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "Publisher" "${NORVA_EMPRESA}"
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "DisplayIcon" "$INSTDIR\norva.exe,0"
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
  WriteRegStr SHCTX "${CHAVE_DE_DESINSTALACAO}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
  WriteRegDWORD SHCTX "${CHAVE_DE_DESINSTALACAO}" "NoModify" 1
  WriteRegDWORD SHCTX "${CHAVE_DE_DESINSTALACAO}" "NoRepair" 1
  ; In KiB, as the system's list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${CHAVE_DE_DESINSTALACAO}" "EstimatedSize" $0

  ; Every user's norva: links open this copy until a user's own start registers the copy
  ; that user runs under HKCU, which Windows reads first (the program's own table of values).
  ${If} $escopo == "maquina"
    WriteRegStr HKLM "${CHAVE_DO_ESQUEMA}" "" "URL:${NORVA_IDENTIFICADOR} protocol"
    WriteRegStr HKLM "${CHAVE_DO_ESQUEMA}" "URL Protocol" ""
    WriteRegStr HKLM "${CHAVE_DO_ESQUEMA}\DefaultIcon" "" "$INSTDIR\norva.exe,0"
    WriteRegStr HKLM "${CHAVE_DO_ESQUEMA}\shell\open\command" "" '"$INSTDIR\norva.exe" "%1"'
  ${EndIf}

  Call criar_o_atalho
  Push "instalado"
  Call registrar
SectionEnd

; ---- Uninstallation --------------------------------------------------------------------

; The scope is that of the copy this uninstaller belongs to: every user's when the machine's
; entry names its folder. Each scope's uninstaller removes its own copy, entry and shortcut
; only, and a user's registration of the scheme only when it opens this copy.
Function un.onInit
  Push "${NORVA_NOME} ${NORVA_VERSAO}: remoção, linha de comando: $CMDLINE"
  Call un.registrar
  InitPluginsDir
  File "/oname=$PLUGINSDIR\norva_instancia.dll" "${NORVA_INSTANCIA}"
  Call un.ler_a_linha_de_comando
  Call un.ver_a_elevacao
  StrCpy $escopo "usuario"
  ReadRegStr $0 HKLM "${CHAVE_DE_DESINSTALACAO}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    StrCpy $escopo "maquina"
  ${EndIf}
  ${If} $escopo == "maquina"
  ${AndIf} $administrador = 0
    !insertmacro FALHAR "un." ${CODIGO_FALHOU} "O ${NORVA_NOME} foi instalado para todos os usuários: removê-lo precisa de permissão de administrador."
  ${EndIf}
  ; The folder is this uninstaller's own.
  StrCpy $pasta_pedida 1
  Call un.aplicar_o_escopo
  StrCpy $remover_dados 0
FunctionEnd

Function un.criar_a_pagina_de_remocao
  !insertmacro MUI_HEADER_TEXT "Desinstalar o ${NORVA_NOME}" "Remover o ${NORVA_NOME} deste computador."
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
  Push "removendo o ${NORVA_NOME} de $escopo em $INSTDIR"
  Call un.registrar
  Delete "${ATALHO}"
  ; The program writes the user's registration at every start; another copy's stays.
  ReadRegStr $0 HKCU "${CHAVE_DO_ESQUEMA}\shell\open\command" ""
  ${If} $0 == '"$INSTDIR\norva.exe" "%1"'
    DeleteRegKey HKCU "${CHAVE_DO_ESQUEMA}"
  ${EndIf}
  ${If} $escopo == "maquina"
    ReadRegStr $0 HKLM "${CHAVE_DO_ESQUEMA}\shell\open\command" ""
    ${If} $0 == '"$INSTDIR\norva.exe" "%1"'
      DeleteRegKey HKLM "${CHAVE_DO_ESQUEMA}"
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${CHAVE_DE_DESINSTALACAO}"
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
  Push "removido"
  Call un.registrar
SectionEnd
