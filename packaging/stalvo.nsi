; Stalvo-Setup.exe: puts Stalvo16.EXE and Stalvo32.EXE into the exec folder under the user's
; profile, makes the data folder beside it, adds a Start menu entry for the launcher and an
; uninstaller. The uninstaller removes the programs and what the installer made, never the
; data folder or the report file F1Memo.txt.
;
;   makensis -DVIEWER=path\Stalvo32.EXE -DLAUNCHER=path\Stalvo16.EXE -DVERSION=0.1.0 \
;            -DOUTFILE=dist/Stalvo-Setup.exe packaging/stalvo.nsi

!ifndef LAUNCHER | VERSION | OUTFILE
  !error "LAUNCHER, VERSION and OUTFILE must be defined"
!endif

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

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Stalvo"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=Stalvo16.EXE" "${LAUNCHER}"
!ifdef VIEWER
  File "/oname=Stalvo32.EXE" "${VIEWER}"
!endif
  ; The programs never make their folders: the data sets go here.
  CreateDirectory "$PROFILE\QuillmereData\Stalvo\Data"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The working folder of a shortcut is the output folder.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Stalvo.lnk" "$INSTDIR\Stalvo16.EXE"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Stalvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\Stalvo16.EXE"
  Delete "$INSTDIR\Stalvo32.EXE"
  Delete "$INSTDIR\Uninstall.exe"
  ; The programs write these at every start; they would point at nothing now.
  Delete "$DESKTOP\Quillmere STALVO-16.lnk"
  Delete "$DESKTOP\Quillmere STALVO-32.lnk"
  Delete "${MENU_FOLDER}\Stalvo.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when empty: the report file F1Memo.txt stays, and with it the folder.
  RMDir "$INSTDIR"
SectionEnd
