; The Windows installer of Glimpso, built by scripts/release.sh with Debian's makensis:
;   makensis -DVERSION=1.2.3 -DSTAGE=<folder with Glimpso.exe, NOTICE, LICENSE>
;            -DICON=<Glimpso.ico> -DOUTFILE=<Glimpso-1.2.3-setup.exe> packaging/Glimpso.nsi
; It installs for the current user alone, without administrator rights:
;   %LOCALAPPDATA%\Programs\Glimpso   Glimpso.exe, NOTICE, LICENSE, Uninstall.exe and
;                                     Glimpso-install.log, the list of these files
;   Start menu                        Glimpso.lnk
;   HKCU\...\CurrentVersion\Uninstall\Glimpso   the entry under "Installed apps"
;   HKCU\...\CurrentVersion\Run, "Glimpso"      when "Start Glimpso with Windows" is chosen
;   HKCU\Software\Glimpso, "Folder"            Pictures\Glimpso, when no folder is stored yet
; /S installs and uninstalls silently. A running Glimpso is asked to end first, as "Unload
; Glimpso" ends it, with its settings saved (see EndRunningGlimpso below); a silent install
; starts it again when done (an interactive one offers "Start Glimpso now"), but never from an
; installer that runs elevated (IsElevated.nsh): then it says so instead.
; Glimpso gets a folder of its own: when the chosen folder (/D= included) holds other files and
; is no earlier install of Glimpso, it goes into a subfolder "Glimpso" of it, and when that too
; holds other files, the installer refuses (silently: exit code 3; 2 is a Glimpso that would not
; end). The uninstaller removes the files its list names, and only Glimpso's own names among
; them, then the folder if it is empty; the Start menu shortcut and the Uninstall entry only
; when they belong to this copy.

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include TextFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimpso"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\Glimpso"
!define PUBLISHER "The Glimpso developers"
!define STILL_RUNNING "Glimpso is still running. Close its open dialog or end it with $\"Unload Glimpso$\", then choose Retry."
!define FOLDER_TAKEN "$INSTDIR holds files of other programs, and so does its subfolder $\"Glimpso$\". Choose an empty folder for Glimpso."
!define INSTALL_LOG "Glimpso-install.log"
!define NOT_STARTED "Glimpso was not started: this installer runs as administrator, and so would Glimpso. Start it from the Start menu."
!define REMOVE_SETTINGS "Remove Glimpso's settings too?$\n$\nYour screenshots stay where they are either way."

Name "Glimpso"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Glimpso"
; An upgrade goes where the previous version went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Glimpso ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; 1 once EndRunningGlimpso has ended a running Glimpso.
Var EndedGlimpso
; 1 when this installer runs with an elevated token (IsElevated).
Var Elevated

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Glimpso"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Glimpso ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the Glimpso developers, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Glimpso.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Glimpso now"

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; EndRunningGlimpso and un.EndRunningGlimpso: asks every running Glimpso of this desktop to end
; and waits until its process is gone. Glimpso's main window has the class "TMain" and a title
; that begins with "Glimpso" (how its single-instance guard finds it); it answers the registered
; message "Glimpso.Unload" with 1 and then ends as "Unload Glimpso" ends it, settings saved.
; It answers 0 while pictures of its own wait to be saved or one of its questions is open: it
; is in use then, as when it does not answer at all.
; When Glimpso does not end (a dialog of its own still open), the user may retry; silently, and
; on Cancel, the installer stops without having changed anything. The uninstaller ends only a
; Glimpso started from its own folder: another copy's holds none of its files.
!macro END_RUNNING_GLIMPSO prefix
Function ${prefix}EndRunningGlimpso
  Push $0 ; window
  Push $1 ; title, then answer
  Push $2 ; process
  Push $3 ; the registered message
  Push $4 ; the program file of the process
  System::Call "user32::RegisterWindowMessageW(w 'Glimpso.Unload') i .r3"
  ${If} $3 == 0
    Goto done
  ${EndIf}
  search:
  StrCpy $0 0
  ${Do}
    FindWindow $0 "TMain" "" 0 $0
    ${If} $0 == 0
      Goto done
    ${EndIf}
    System::Call "user32::GetWindowTextW(p r0, w .r1, i 8) i"
    ${If} $1 == "Glimpso"
      ; Opened before the request, so that the process cannot be gone unseen in between.
      System::Call "user32::GetWindowThreadProcessId(p r0, *i .r2) i"
      System::Call "kernel32::OpenProcess(i 0x00101000, i 0, i r2) p .r2" ; SYNCHRONIZE, PROCESS_QUERY_LIMITED_INFORMATION
      StrCpy $1 0
!if "${prefix}" == "un."
      ; A process whose program file cannot be told counts as this copy's.
      StrCpy $4 ""
      ${If} $2 != 0
        System::Call "kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r4, *i ${NSIS_MAX_STRLEN}) i .r1"
      ${EndIf}
      ${If} $1 != 0
      ${AndIf} $4 != "$INSTDIR\Glimpso.exe"
        StrCpy $1 "another copy"
      ${Else}
        StrCpy $1 0
      ${EndIf}
!endif
      ${If} $1 == 0
        System::Call "user32::SendMessageTimeoutW(p r0, i r3, p 0, p 0, i 2, i 5000, *p .r1) p" ; SMTO_ABORTIFHUNG
      ${EndIf}
      ${If} $1 == 1
        DetailPrint "Ending the running Glimpso"
        StrCpy $EndedGlimpso 1
        ${If} $2 != 0
          System::Call "kernel32::WaitForSingleObject(p r2, i 15000) i .r1"
          System::Call "kernel32::CloseHandle(p r2)"
          ${If} $1 != 0
            Goto stillRunning
          ${EndIf}
        ${EndIf}
        Goto search
      ${EndIf}
      ${If} $2 != 0
        System::Call "kernel32::CloseHandle(p r2)"
      ${EndIf}
      ${If} $1 == 0
        Goto stillRunning
      ${EndIf}
    ${EndIf}
  ${Loop}
  stillRunning:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${STILL_RUNNING}" /SD IDCANCEL IDRETRY search
  SetErrorLevel 2
  Quit
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro END_RUNNING_GLIMPSO ""
!insertmacro END_RUNNING_GLIMPSO "un."

; FolderState: $R0 a folder; sets $R1 to "free" (missing or empty), "glimpso" (an earlier
; install of Glimpso: its program, its uninstaller and either its file list or the Uninstall
; entry naming the folder) or "taken" (anything else in it, or a file of that name).
Function FolderState
  Push $0
  Push $1
  StrCpy $R1 "free"
  ${If} ${FileExists} "$R0\*.*"
    FindFirst $0 $1 "$R0\*"
    ${DoWhile} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        StrCpy $R1 "taken"
        ${ExitDo}
      ${EndIf}
      FindNext $0 $1
    ${Loop}
    FindClose $0
  ${ElseIf} ${FileExists} "$R0"
    StrCpy $R1 "taken"
  ${EndIf}
  ${If} $R1 == "taken"
  ${AndIf} ${FileExists} "$R0\Glimpso.exe"
  ${AndIf} ${FileExists} "$R0\Uninstall.exe"
    ClearErrors
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} ${FileExists} "$R0\${INSTALL_LOG}"
    ${OrIf} $0 == $R0
      StrCpy $R1 "glimpso"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; ChooseOwnFolder: keeps $INSTDIR when it is free or an earlier install, else moves it into
; its subfolder "Glimpso" when that one is; pushes "taken" when neither is, otherwise "ok".
Function ChooseOwnFolder
  Push $R0
  Push $R1
  StrCpy $R0 $INSTDIR
  Call FolderState
  ${If} $R1 == "taken"
    StrCpy $R0 $INSTDIR "" -1
    ${If} $R0 == "\"
      StrCpy $R0 "$INSTDIRGlimpso"
    ${Else}
      StrCpy $R0 "$INSTDIR\Glimpso"
    ${EndIf}
    Call FolderState
    ${If} $R1 != "taken"
      StrCpy $INSTDIR $R0
    ${EndIf}
  ${EndIf}
  ${If} $R1 == "taken"
    StrCpy $R0 "taken"
  ${Else}
    StrCpy $R0 "ok"
  ${EndIf}
  Pop $R1
  Exch $R0
FunctionEnd

Function DirectoryLeave
  Call ChooseOwnFolder
  Pop $0
  ${If} $0 == "taken"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${FOLDER_TAKEN}"
    Abort
  ${EndIf}
FunctionEnd

; AddFileSize NAME: adds the size in bytes of $INSTDIR\NAME to $1.
!macro ADD_FILE_SIZE name
  ClearErrors
  FileOpen $0 "$INSTDIR\${name}" r
  ${IfNot} ${Errors}
    FileSeek $0 0 END $2
    FileClose $0
    IntOp $1 $1 + $2
  ${EndIf}
!macroend

; The shortcut gets the AppUserModelID that Glimpso sets on itself (src/app/AppUserModelId.h), so
; that Windows 10 and 11 show Glimpso's notifications with its name and icon. NSIS has no
; instruction for it: the shell link's property store is reached through COM with the System
; plugin. Any failure leaves the shortcut as CreateShortcut made it.
!define APP_USER_MODEL_ID "Glimpso.Glimpso"
Function SetShortcutAppId
  Exch $0 ; the shortcut
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  ; CLSID_ShellLink, IID_IShellLinkW, CLSCTX_INPROC_SERVER
  System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i .r7"
  ${If} $7 = 0
    ; IUnknown::QueryInterface(IID_IPersistFile), then IPersistFile::Load(file, STGM_READWRITE)
    System::Call "$1->0(g '{0000010b-0000-0000-C000-000000000046}', *p .r2) i .r7"
    ${If} $7 = 0
      System::Call "$2->5(w r0, i 2) i .r7"
      ${If} $7 = 0
        ; QueryInterface(IID_IPropertyStore)
        System::Call "$1->0(g '{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}', *p .r3) i .r7"
        ${If} $7 = 0
          ; PKEY_AppUserModel_ID, and a PROPVARIANT of VT_LPWSTR (31) pointing at the text
          System::Call "*(&g16 '{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}', i 5) p .r4"
          System::Call "*(&w64 '${APP_USER_MODEL_ID}') p .r6"
          System::Call "*(&i2 31, &i2 0, &i2 0, &i2 0, p r6, p 0) p .r5"
          ; IPropertyStore::SetValue, IPropertyStore::Commit, then IPersistFile::Save(NULL, TRUE)
          System::Call "$3->6(p r4, p r5) i .r7"
          ${If} $7 = 0
            System::Call "$3->7() i .r7"
            ${If} $7 = 0
              System::Call "$2->6(p 0, i 1) i .r7"
            ${EndIf}
          ${EndIf}
          System::Free $5
          System::Free $6
          System::Free $4
          System::Call "$3->2()"
        ${EndIf}
      ${EndIf}
      System::Call "$2->2()"
    ${EndIf}
    System::Call "$1->2()"
  ${EndIf}
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section "Glimpso" SecProgram
  SectionIn RO
  Call EndRunningGlimpso
  SetOutPath "$INSTDIR"
  File "${STAGE}\Glimpso.exe"
  File "${STAGE}\NOTICE"
  File "${STAGE}\LICENSE"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  FileOpen $0 "$INSTDIR\${INSTALL_LOG}" w
  FileWrite $0 "; The files Glimpso ${VERSION} installed here; its uninstaller removes them and nothing else.$\r$\n"
  FileWrite $0 "Glimpso.exe$\r$\nNOTICE$\r$\nLICENSE$\r$\nUninstall.exe$\r$\n${INSTALL_LOG}$\r$\n"
  FileClose $0
  CreateShortcut "$SMPROGRAMS\Glimpso.lnk" "$INSTDIR\Glimpso.exe"
  Push "$SMPROGRAMS\Glimpso.lnk"
  Call SetShortcutAppId

  ; Without a stored folder Glimpso would save into its own folder, no place for pictures.
  ; A value Glimpso cannot read (not a string) counts as none, as it does for Glimpso.
  ClearErrors
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "Folder"
  ${If} ${Errors}
    CreateDirectory "$PICTURES\Glimpso"
    WriteRegStr HKCU "${SETTINGS_KEY}" "Folder" "$PICTURES\Glimpso\"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Glimpso"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Glimpso.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Its own files alone, in KB rounded up: whatever else the folder holds is not Glimpso's.
  StrCpy $1 0
  !insertmacro ADD_FILE_SIZE "Glimpso.exe"
  !insertmacro ADD_FILE_SIZE "NOTICE"
  !insertmacro ADD_FILE_SIZE "LICENSE"
  !insertmacro ADD_FILE_SIZE "Uninstall.exe"
  !insertmacro ADD_FILE_SIZE "${INSTALL_LOG}"
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; The same value as the "Start Glimpso with Windows" box on Glimpso's settings page.
Section "Start Glimpso with Windows" SecStartWithWindows
  WriteRegStr HKCU "${RUN_KEY}" "Glimpso" "$\"$INSTDIR\Glimpso.exe$\""
SectionEnd

Section "-RunValueUnticked"
  ${IfNot} ${SectionIsSelected} ${SecStartWithWindows}
    ReadRegStr $0 HKCU "${RUN_KEY}" "Glimpso"
    ${If} $0 == "$\"$INSTDIR\Glimpso.exe$\""
      DeleteRegValue HKCU "${RUN_KEY}" "Glimpso"
    ${EndIf}
  ${EndIf}
SectionEnd

!include "IsElevated.nsh"

; An upgrade that ended Glimpso starts it again as the user: a silent one here (winget's
; included), an interactive one through "Start Glimpso now" on its last page; an elevated one
; does not, and says so.
Section "-StartAgain"
  ${If} $EndedGlimpso == 1
  ${AndIf} ${Silent}
    ${If} $Elevated == 1
      DetailPrint "${NOT_STARTED}"
    ${Else}
      Exec '"$INSTDIR\Glimpso.exe"'
    ${EndIf}
  ${EndIf}
SectionEnd

Function FinishShow
  ${If} $Elevated == 1
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
    SendMessage $mui.FinishPage.Text ${WM_SETTEXT} 0 "STR:${NOT_STARTED}"
  ${EndIf}
FunctionEnd

Function .onInit
  SetShellVarContext current
  StrCpy $EndedGlimpso 0
  Call IsElevated
  Pop $Elevated
  ; An upgrade keeps what the user chose on the settings page: no Run value, no start with Windows.
  ClearErrors
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${IfNot} ${Errors}
    ReadRegStr $1 HKCU "${RUN_KEY}" "Glimpso"
    ${If} $1 == ""
      !insertmacro UnselectSection ${SecStartWithWindows}
    ${EndIf}
  ${EndIf}
  ; The folder the directory page shows, or where a silent install goes.
  Call ChooseOwnFolder
  Pop $0
  ${If} $0 == "taken"
  ${AndIf} ${Silent}
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; un.RemoveOwnFile NAME: deletes $INSTDIR\NAME when NAME is one of the files Glimpso installs
; (the list itself aside): a list changed by hand cannot make the uninstaller delete anything
; else, nor name a path or a wildcard.
Function un.RemoveOwnFile
  Exch $0
  ${If} $0 == "Glimpso.exe"
  ${OrIf} $0 == "NOTICE"
  ${OrIf} $0 == "LICENSE"
  ${OrIf} $0 == "Uninstall.exe"
    Delete "$INSTDIR\$0"
  ${EndIf}
  Pop $0
FunctionEnd

; un.ShortcutTarget LNK: pushes the path of the program the shortcut starts, or "" when it
; cannot be read.
Function un.ShortcutTarget
  Exch $R0
  Push $0
  Push $1
  Push $2
  Push $R1
  StrCpy $R1 ""
  System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i .r0" ; ShellLink, IShellLinkW
  ${If} $0 == 0
    System::Call "$1->0(g '{0000010B-0000-0000-C000-000000000046}', *p .r2) i .r0" ; IPersistFile
    ${If} $0 == 0
      System::Call "$2->5(w R0, i 0) i .r0" ; Load, STGM_READ
      ${If} $0 == 0
        System::Call "$1->3(w .R1, i ${NSIS_MAX_STRLEN}, p 0, i 0) i .r0" ; GetPath
        ${If} $0 != 0
          StrCpy $R1 ""
        ${EndIf}
      ${EndIf}
      System::Call "$2->2()" ; Release
    ${EndIf}
    System::Call "$1->2()"
  ${EndIf}
  StrCpy $R0 $R1
  Pop $R1
  Pop $2
  Pop $1
  Pop $0
  Exch $R0
FunctionEnd

Section "Uninstall"
  ; Glimpso would otherwise keep its program file busy and write its settings back at its end.
  Call un.EndRunningGlimpso
  ; The files its list names; without a list, those this version installs.
  ClearErrors
  FileOpen $0 "$INSTDIR\${INSTALL_LOG}" r
  ${If} ${Errors}
    Push "Glimpso.exe"
    Call un.RemoveOwnFile
    Push "NOTICE"
    Call un.RemoveOwnFile
    Push "LICENSE"
    Call un.RemoveOwnFile
    Push "Uninstall.exe"
    Call un.RemoveOwnFile
  ${Else}
    ${Do}
      ClearErrors
      FileRead $0 $1
      ${If} ${Errors}
        ${ExitDo}
      ${EndIf}
      ${un.TrimNewLines} $1 $1
      Push $1
      Call un.RemoveOwnFile
    ${Loop}
    FileClose $0
    Delete "$INSTDIR\${INSTALL_LOG}"
  ${EndIf}
  ; Not recursive: the folder stays while anything else is in it.
  RMDir "$INSTDIR"
  ; Shortcut and Uninstall entry only when they are this copy's: a later install elsewhere
  ; made them its own.
  Push "$SMPROGRAMS\Glimpso.lnk"
  Call un.ShortcutTarget
  Pop $0
  ${If} $0 == "$INSTDIR\Glimpso.exe"
    Delete "$SMPROGRAMS\Glimpso.lnk"
  ${EndIf}
  ; The Run value only when it starts this copy: another copy of Glimpso may have its own.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Glimpso"
  ${If} $0 == "$\"$INSTDIR\Glimpso.exe$\""
    DeleteRegValue HKCU "${RUN_KEY}" "Glimpso"
  ${EndIf}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${REMOVE_SETTINGS}" /SD IDNO IDNO keepSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  keepSettings:
SectionEnd
