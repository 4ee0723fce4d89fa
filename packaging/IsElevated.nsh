; IsElevated, of the installer (Glimpso.nsi) and of the installer check's probe
; (scripts/lib/elevation_probe.nsi); needs LogicLib.nsh. Pushes 1 when this installer's token is
; elevated (TOKEN_ELEVATION), else 0, also where Windows cannot tell (before Vista, where no
; integrity level parts the user's programs).
; A program the installer starts gets its token. Started elevated (winget from an administrator's
; terminal, say), Glimpso would run at high integrity, where the "Glimpso.Unload" of a later
; installer run as the user cannot reach its window: that install would fail.
Function IsElevated
  Push $0 ; token
  Push $1 ; result
  Push $2 ; TokenIsElevated
  StrCpy $2 0
  System::Call "kernel32::GetCurrentProcess() p .r0"
  System::Call "advapi32::OpenProcessToken(p r0, i 0x0008, *p .r0) i .r1" ; TOKEN_QUERY
  ${If} $1 != 0
    System::Call "advapi32::GetTokenInformation(p r0, i 20, *i .r2, i 4, *i .r1) i .r1" ; TokenElevation
    ${If} $1 == 0
      StrCpy $2 0
    ${EndIf}
    System::Call "kernel32::CloseHandle(p r0)"
  ${EndIf}
  Exch $2 ; the result on the stack, $2 as it was
  Exch
  Pop $1
  Exch
  Pop $0
FunctionEnd
