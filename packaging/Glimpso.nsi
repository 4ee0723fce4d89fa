; The Windows installer of Glimpso, built by scripts/release.sh with Debian's makensis:
;   makensis -DVERSION=1.2.3 -DSTAGE=<folder with Glimpso.exe, NOTICE, LICENSE>
;            -DICON=<Glimpso.ico> -DOUTFILE=<Glimpso-1.2.3-setup.exe> packaging/Glimpso.nsi
; It installs for the current user alone, without administrator rights:
;   %LOCALAPPDATA%\Programs\Glimpso   Glimpso.exe, NOTICE, LICENSE, Uninstall.exe
;   Start menu                        Glimpso.lnk
;   HKCU\...\CurrentVersion\Uninstall\Glimpso   the entry under "Installed apps"
;   HKCU\...\CurrentVersion\Run, "Glimpso"      when "Start Glimpso with Windows" is chosen
;   HKCU\Software\Glimpso, "Folder"            Pictures\Glimpso, when no folder is stored yet
; /S installs and uninstalls silently. A running Glimpso is asked to end first, as "Unload
; Glimpso" ends it, with its settings saved (see EndRunningGlimpso below).

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimpso"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\Glimpso"
!define PUBLISHER "The Glimpso developers"
!define STILL_RUNNING "Glimpso is still running. Close its open dialog or end it with $\"Unload Glimpso$\", then choose Retry."
!define REMOVE_SETTINGS "Remove Glimpso's settings too?$\n$\nYour screenshots stay where they are either way."

Name "Glimpso"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Glimpso"
; An upgrade goes where the previous version went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Glimpso ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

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

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; EndRunningGlimpso and un.EndRunningGlimpso: asks every running Glimpso of this desktop to end
; and waits until its process is gone. Glimpso's main window has the class "TMain" and a title
; that begins with "Glimpso" (how its single-instance guard finds it); it answers the registered
; message "Glimpso.Unload" with 1 and then ends as "Unload Glimpso" ends it, settings saved.
; A window of that class that answers otherwise belongs to another program and is left alone.
; When Glimpso does not end (a dialog of its own still open), the user may retry; silently, and
; on Cancel, the installer stops without having changed anything.
!macro END_RUNNING_GLIMPSO prefix
Function ${prefix}EndRunningGlimpso
  Push $0 ; window
  Push $1 ; title, then answer
  Push $2 ; process
  Push $3 ; the registered message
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
      System::Call "kernel32::OpenProcess(i 0x00100000, i 0, i r2) p .r2" ; SYNCHRONIZE
      System::Call "user32::SendMessageTimeoutW(p r0, i r3, p 0, p 0, i 2, i 5000, *p .r1) p" ; SMTO_ABORTIFHUNG
      ${If} $1 == 1
        DetailPrint "Ending the running Glimpso"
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
    ${EndIf}
  ${Loop}
  stillRunning:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${STILL_RUNNING}" /SD IDCANCEL IDRETRY search
  SetErrorLevel 2
  Quit
  done:
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro END_RUNNING_GLIMPSO ""
!insertmacro END_RUNNING_GLIMPSO "un."

Section "Glimpso" SecProgram
  SectionIn RO
  Call EndRunningGlimpso
  SetOutPath "$INSTDIR"
  File "${STAGE}\Glimpso.exe"
  File "${STAGE}\NOTICE"
  File "${STAGE}\LICENSE"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Glimpso.lnk" "$INSTDIR\Glimpso.exe"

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
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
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

Function .onInit
  SetShellVarContext current
  ; An upgrade keeps what the user chose on the settings page: no Run value, no start with Windows.
  ClearErrors
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${IfNot} ${Errors}
    ReadRegStr $1 HKCU "${RUN_KEY}" "Glimpso"
    ${If} $1 == ""
      !insertmacro UnselectSection ${SecStartWithWindows}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  ; Glimpso would otherwise keep its program file busy and write its settings back at its end.
  Call un.EndRunningGlimpso
  Delete "$INSTDIR\Glimpso.exe"
  Delete "$INSTDIR\NOTICE"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not recursive: screenshots kept in the program's folder stay, and with them the folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Glimpso.lnk"
  ; The Run value only when it starts this copy: another copy of Glimpso may have its own.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Glimpso"
  ${If} $0 == "$\"$INSTDIR\Glimpso.exe$\""
    DeleteRegValue HKCU "${RUN_KEY}" "Glimpso"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${REMOVE_SETTINGS}" /SD IDNO IDNO keepSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  keepSettings:
SectionEnd
