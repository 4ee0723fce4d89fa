; The installer check's probe (scripts/installer-check.sh): an installer like Glimpso's that
; writes into elevated.txt beside itself what the installer's IsElevated says of its token.
;   makensis -DOUTFILE=<probe.exe> scripts/lib/elevation_probe.nsi
Target amd64-unicode
RequestExecutionLevel user
OutFile "${OUTFILE}"
SilentInstall silent
!include LogicLib.nsh
!include "../../packaging/IsElevated.nsh" ; makensis works in the folder of this script

Section
  Call IsElevated
  Pop $0
  FileOpen $1 "$EXEDIR\elevated.txt" w
  FileWrite $1 $0
  FileClose $1
SectionEnd
