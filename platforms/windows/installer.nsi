; The per-user Windows installer: the zip's files under %LOCALAPPDATA%\Programs\Korvelin (or the folder /D= names),
; a Start-menu shortcut, the entry Settings lists under Installed apps, and an uninstaller that takes away exactly
; these. No administrator rights: everything goes to the current user's folders and registry hive.
; make_installer.cmake defines VERSION, VERSION_QUAD (four numbers, as Windows writes versions), ICON, FILES (the
; generated list of the staged files) and OUTFILE.

Unicode true
; amd64 stubs: the program is 64-bit, and so installer and uninstaller need no 32-bit Windows layer.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvelin"
!define PUBLISHER "Korvelin developers"

Name "Korvelin"
Caption "Korvelin ${VERSION} Setup"
OutFile "${OUTFILE}"
; An update goes where the version before it went.
InstallDir "$LOCALAPPDATA\Programs\Korvelin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "Korvelin ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "Korvelin"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Korvelin ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Korvelin developers, MIT licence"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Korvelin"
    SetOutPath "$INSTDIR"
    !insertmacro InstallKorvelinFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Korvelin.lnk" "$INSTDIR\korvelin.exe" "" "$INSTDIR\korvelin.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Korvelin"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvelin.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; Settings shows the size from this, in KiB; it would otherwise guess from the folder, or show none.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder given with /D= may hold other files, and they stay, with the folder.
Section "Uninstall"
    !insertmacro RemoveKorvelinFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Korvelin.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
