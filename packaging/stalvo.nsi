; Stalvo-Setup.exe: puts Stalvo16.EXE (and, on 64-bit Windows, Stalvo32.EXE) into the exec folder
; under the user's profile, makes the data folder beside it, adds a Start menu entry for the
; launcher, an entry in the system's list of installed programs and an uninstaller. The
; uninstaller removes what the installer put there and the desktop shortcuts the programs write;
; whatever the user made stays: the data folder, the report F1Memo.txt, the recent lookups
; Recent.txt, the runner map Runners.map, saved reports and every other file in the exec folder.
;
; Neither runs while a viewer or a launcher does: each program holds a named mutex while it runs,
; and a program file that is in use cannot be replaced or removed. Interactively the user is
; asked to close them and may retry; a silent run (/S) then ends with exit code 2 and changes
; nothing.
;
;
; The command-line tools stalvo-report.exe and stalvo-data.exe are an optional part (64-bit
; Windows only) that goes into Exec\Tools and onto the user's PATH; a silent install takes them
; with /TOOLS. The Apps entry's silent uninstall runs the uninstaller in place (_?=), so that its
; exit code is its own: 2 when a program runs and nothing was removed.
;
;   makensis -DVIEWER=path\Stalvo32.EXE -DLAUNCHER=path\Stalvo16.EXE -DVERSION=0.1.0 \
;            [-DREPORTER=path\stalvo-report.exe -DDATATOOL=path\stalvo-data.exe] \
;            -DICON=path\stalvo16.ico [-DPATCH_UNINSTALLER=command] \
;            -DOUTFILE=dist/Stalvo-Setup.exe packaging/stalvo.nsi
; PATCH_UNINSTALLER, when given, is run on the uninstaller as it is made (%1: its file), to give
; it its own description in its version information (scripts/package.sh passes one).

!ifndef LAUNCHER | VERSION | OUTFILE | ICON
  !error "LAUNCHER, VERSION, ICON and OUTFILE must be defined"
!endif

!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"

Unicode true
Name "Stalvo"
OutFile "${OUTFILE}"
; The programs find everything below the profile folder, so the place is not the user's choice.
InstallDir "$PROFILE\QuillmereData\Stalvo\Exec"
RequestExecutionLevel user
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

; The programs' icon, and a manifest as theirs: the system's current controls (Common Controls
; 6), the Windows versions they were made for, per-monitor DPI awareness, the user's rights.
Icon "${ICON}"
UninstallIcon "${ICON}"
XPStyle on
ManifestSupportedOS all
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2, system"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Stalvo"
; The uninstaller is made from the installer and carries the same version information; the
; command of PATCH_UNINSTALLER puts "Stalvo uninstall" (as long) in place of this description.
VIAddVersionKey "FileDescription" "Stalvo installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Quillmere"
VIAddVersionKey "LegalCopyright" "© 2026 Quillmere"
!ifdef PATCH_UNINSTALLER
  !uninstfinalize '${PATCH_UNINSTALLER} "%1"' = 0
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stalvo"
!define MENU_FOLDER "$SMPROGRAMS\Stalvo"
; The single-instance mutexes of the viewer and the launcher.
!define VIEWER_MUTEX "!Stalvo32@@@"
!define LAUNCHER_MUTEX "!Stalvo@@@"
; What a silent run that finds a program running exits with (NSIS's own code for "aborted").
!define EXIT_PROGRAMS_RUNNING 2
; The folder of the command-line tools, put on the user's PATH.
!define TOOLS_DIR "$INSTDIR\Tools"
!define ENVIRONMENT_KEY "Environment"
; What the copy of an uninstaller run in place is started with, to delete that one once it ends.
!define REMOVE_UNINSTALLER "/REMOVE-UNINSTALLER"

Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; ProgramsRunning: leaves on the stack the programs holding their mutex ("" when none).
!macro PROGRAMS_RUNNING_FUNCTION prefix
Function ${prefix}ProgramsRunning
  Push $0
  Push $1
  StrCpy $1 ""
  ; SYNCHRONIZE access is all that opening an existing mutex needs.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${VIEWER_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $1 "Stalvo32.EXE (the viewer)"
  ${EndIf}
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${LAUNCHER_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    ${If} $1 != ""
      StrCpy $1 "$1 and "
    ${EndIf}
    StrCpy $1 "$1Stalvo16.EXE (the launcher)"
  ${EndIf}
  Pop $0
  Exch $1
FunctionEnd

; WaitUntilClosed: returns once no program runs; asks the user to close them, and quits when the
; user cancels or when the run is silent.
Function ${prefix}WaitUntilClosed
  Push $0
  ${Do}
    Call ${prefix}ProgramsRunning
    Pop $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${EXIT_PROGRAMS_RUNNING}
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "$0 is running.$\r$\n$\r$\nClose it, then choose Retry." IDRETRY retry
    SetErrorLevel ${EXIT_PROGRAMS_RUNNING}
    Quit
    retry:
  ${Loop}
  Pop $0
FunctionEnd
!macroend
!insertmacro PROGRAMS_RUNNING_FUNCTION ""
!insertmacro PROGRAMS_RUNNING_FUNCTION "un."

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "${REMOVE_UNINSTALLER}" $1
  ${IfNot} ${Errors}
    Call un.RemoveUninstaller
    Quit
  ${EndIf}
  Call un.WaitUntilClosed
FunctionEnd

; un.RemoveUninstaller: in the copy an uninstaller run in place started, deletes that one as soon
; as it has ended (for at most half a minute), then the exec folder if it is empty; this copy in
; the temporary folder goes with the next start of Windows, as the copies NSIS makes do.
Function un.RemoveUninstaller
  StrCpy $1 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\Uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
    ${OrIf} $1 >= 300
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  RMDir "$INSTDIR"
  Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Section "Stalvo" SectionStalvo
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=Stalvo16.EXE" "${LAUNCHER}"
!ifdef VIEWER
  ${If} ${RunningX64}
    File "/oname=Stalvo32.EXE" "${VIEWER}"
  ${Else}
    ; The 64-bit viewer cannot run here; the launcher starts the older program instead. A viewer
    ; left by an earlier install would only mislead.
    Delete "$INSTDIR\Stalvo32.EXE"
  ${EndIf}
!endif
  ; The programs never make their folders: the data sets go here.
  CreateDirectory "$PROFILE\QuillmereData\Stalvo\Data"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The working folder of a shortcut is the output folder.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Stalvo.lnk" "$INSTDIR\Stalvo16.EXE" "" "$INSTDIR\Stalvo16.EXE" 0

SectionEnd

!ifdef REPORTER
; The command-line tools, on the user's PATH.
Section /o "Command-line tools (stalvo-report, stalvo-data) on the PATH" SectionTools
  SetShellVarContext current
  SetOutPath "${TOOLS_DIR}"
  File "/oname=stalvo-report.exe" "${REPORTER}"
  File "/oname=stalvo-data.exe" "${DATATOOL}"
  Push "${TOOLS_DIR}"
  Call AddToPath
SectionEnd
!endif

; Last: what the list of installed programs shows of the install.
Section "-Apps entry"
  SetShellVarContext current
  ; The size of what this install put on the disk, in KiB, as the list of programs shows it.
  StrCpy $0 0
  Push "$INSTDIR\Stalvo16.EXE"
  Call FileKiB
  Pop $1
  IntOp $0 $0 + $1
  Push "$INSTDIR\Stalvo32.EXE"
  Call FileKiB
  Pop $1
  IntOp $0 $0 + $1
  Push "$INSTDIR\Uninstall.exe"
  Call FileKiB
  Pop $1
  IntOp $0 $0 + $1
  Push "${TOOLS_DIR}\stalvo-report.exe"
  Call FileKiB
  Pop $1
  IntOp $0 $0 + $1
  Push "${TOOLS_DIR}\stalvo-data.exe"
  Call FileKiB
  Pop $1
  IntOp $0 $0 + $1

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Stalvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Stalvo16.EXE",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  ; In place (_?=, which must come last and unquoted): run from a copy of itself, the uninstaller
  ; would end at once with 0 whatever the copy then found.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; After the sections, whose numbers it uses.
Function .onInit
  Call WaitUntilClosed
!ifdef REPORTER
  ; The tools are 64-bit programs; a silent install takes them when asked to (/TOOLS).
  ${IfNot} ${RunningX64}
    !insertmacro SetSectionFlag ${SectionTools} ${SF_RO}
    !insertmacro UnselectSection ${SectionTools}
  ${Else}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/TOOLS" $1
    ${IfNot} ${Errors}
      !insertmacro SelectSection ${SectionTools}
    ${EndIf}
  ${EndIf}
!endif
FunctionEnd

; AddToPath: puts the folder on the stack at the end of the user's PATH, unless it is there.
; A PATH too long to be read whole here is left as it is, with a note.
Function AddToPath
  Exch $0
  Push $1
  Push $2
  ClearErrors
  ReadRegStr $1 HKCU "${ENVIRONMENT_KEY}" "Path"
  StrLen $2 $1
  IntOp $2 $2 + 2
  ${If} $2 >= ${NSIS_MAX_STRLEN}
    DetailPrint "Your PATH is too long to be changed here: add $0 to it yourself."
  ${ElseIf} $1 == ""
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0"
  ${Else}
    ${WordAdd} "$1" ";" "+$0" $2
    StrLen $1 $2
    ${If} $1 < ${NSIS_MAX_STRLEN}
      WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$2"
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; FileKiB: replaces the path on the stack by the file's size in KiB, rounded up (0 when absent).
Function FileKiB
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ClearErrors
  FileOpen $1 $0 r
  ${IfNot} ${Errors}
    FileSeek $1 0 END $2
    FileClose $1
    IntOp $2 $2 + 1023
    IntOp $2 $2 / 1024
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put here; every other file in the folder is the user's.
  Delete "$INSTDIR\Stalvo16.EXE"
  Delete "$INSTDIR\Stalvo32.EXE"
  Delete "${TOOLS_DIR}\stalvo-report.exe"
  Delete "${TOOLS_DIR}\stalvo-data.exe"
  RMDir "${TOOLS_DIR}"
  Call un.RemoveFromPath
  ${If} $EXEDIR == $INSTDIR
    ; Run in place, as the Apps entry's silent uninstall does: a running program cannot be
    ; deleted, so a copy of it in the temporary folder deletes it once it has ended.
    GetTempFileName $0
    Delete $0
    StrCpy $0 "$0.exe"
    CopyFiles /SILENT "$EXEPATH" "$0"
    Exec '"$0" /S ${REMOVE_UNINSTALLER} _?=$INSTDIR'
  ${Else}
    Delete "$INSTDIR\Uninstall.exe"
  ${EndIf}
  ; The programs write these at every start; they would point at nothing now.
  Delete "$DESKTOP\Quillmere STALVO-16.lnk"
  Delete "$DESKTOP\Quillmere STALVO-32.lnk"
  Delete "${MENU_FOLDER}\Stalvo.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when empty: the report F1Memo.txt and the user's other files keep the folder.
  RMDir "$INSTDIR"
SectionEnd

; un.RemoveFromPath: takes the tools' folder off the user's PATH (the value left as it was when
; it does not hold it, or is too long to be read whole here).
Function un.RemoveFromPath
  Push $0
  Push $1
  ClearErrors
  ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  IntOp $1 $1 + 1
  ${If} $0 != ""
  ${AndIf} $1 < ${NSIS_MAX_STRLEN}
    ${un.WordAdd} "$0" ";" "-${TOOLS_DIR}" $1
    ${If} $1 != $0
      ${If} $1 == ""
        DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
      ${Else}
        WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$1"
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
