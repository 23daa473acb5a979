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
;   makensis -DVIEWER=path\Stalvo32.EXE -DLAUNCHER=path\Stalvo16.EXE -DVERSION=0.1.0 \
;            -DOUTFILE=dist/Stalvo-Setup.exe packaging/stalvo.nsi

!ifndef LAUNCHER | VERSION | OUTFILE
  !error "LAUNCHER, VERSION and OUTFILE must be defined"
!endif

!include "LogicLib.nsh"
!include "x64.nsh"

Unicode true
Name "Stalvo"
OutFile "${OUTFILE}"
; The programs find everything below the profile folder, so the place is not the user's choice.
InstallDir "$PROFILE\QuillmereData\Stalvo\Exec"
RequestExecutionLevel user
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Stalvo"
VIAddVersionKey "FileDescription" "Stalvo setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Quillmere"
VIAddVersionKey "LegalCopyright" "Quillmere"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stalvo"
!define MENU_FOLDER "$SMPROGRAMS\Stalvo"
; The single-instance mutexes of the viewer and the launcher.
!define VIEWER_MUTEX "!Stalvo32@@@"
!define LAUNCHER_MUTEX "!Stalvo@@@"
; What a silent run that finds a program running exits with (NSIS's own code for "aborted").
!define EXIT_PROGRAMS_RUNNING 2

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

Function .onInit
  Call WaitUntilClosed
FunctionEnd

Function un.onInit
  Call un.WaitUntilClosed
FunctionEnd

Section "Stalvo"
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

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Stalvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Stalvo16.EXE",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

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
  Delete "$INSTDIR\Uninstall.exe"
  ; The programs write these at every start; they would point at nothing now.
  Delete "$DESKTOP\Quillmere STALVO-16.lnk"
  Delete "$DESKTOP\Quillmere STALVO-32.lnk"
  Delete "${MENU_FOLDER}\Stalvo.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when empty: the report F1Memo.txt and the user's other files keep the folder.
  RMDir "$INSTDIR"
SectionEnd
