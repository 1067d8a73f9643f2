; The per-user Windows installer: the zip's files under %LOCALAPPDATA%\Programs\Korvelin (or the folder /D= names),
; a Start-menu shortcut, the entry Settings lists under Installed apps, and an uninstaller that takes away exactly
; these. No administrator rights: everything goes to the current user's folders and registry hive.
; Neither says it did what it could not: a Korvelin running from the folder, or a file that cannot be written or
; removed, stops the run with its words (a box that offers Retry; silent, a line on the standard error) and exit
; status 2. The entry is written only once every file is in place, and removed only once every file is gone.
; make_installer.cmake defines VERSION, VERSION_QUAD (four numbers, as Windows writes versions), ICON, FILES (the
; generated list of the staged files) and OUTFILE.

Unicode true
; amd64 stubs: the program is 64-bit, and so installer and uninstaller need no 32-bit Windows layer.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvelin"
!define PUBLISHER "Korvelin developers"
; The exit status of a run that stopped short: NSIS's own for an installation its script aborted.
!define STOPPED 2
!define ERROR_SHARING_VIOLATION 32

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

; A file that cannot be written is skipped with the error flag set, not met with NSIS's own box, whose Ignore
; would go on without it and whose silent answer is just that.
SetOverwrite try

; The functions the installer and the uninstaller both need, the uninstaller's named with "un."; `who` begins the
; line a silent run writes.
!macro DefineRunChecks un who
; Pops what went wrong. Interactive, asks whether to try again: pushes "retry" for Retry. Silent, or on Cancel,
; says it (silent: on the standard error, where a script or a terminal gave one), sets the exit status and pushes
; "stop".
Function ${un}RetryOrStop
    Exch $0
    Push $1
    IfSilent silent
    MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$0" /SD IDCANCEL IDRETRY retry
    Goto stop
silent:
    System::Call "kernel32::GetStdHandle(i -12) p.r1"
    ${If} $1 P<> 0
    ${AndIf} $1 P<> -1
        FileWrite $1 "${who}: $0$\r$\n"
    ${EndIf}
stop:
    DetailPrint "$0"
    SetErrorLevel ${STOPPED}
    StrCpy $0 "stop"
    Goto done
retry:
    StrCpy $0 "retry"
done:
    Pop $1
    Exch $0
FunctionEnd

; Pushes "running" while korvelin.exe in $INSTDIR runs, else "": Windows lets no one open a running program's file
; for writing, and says it is shared; a file that is only read-only says it is denied, and the write itself meets it.
Function ${un}KorvelinRuns
    Push $0
    Push $1
    StrCpy $1 ""
    ${If} ${FileExists} "$INSTDIR\korvelin.exe"
        System::Call 'kernel32::CreateFileW(w "$INSTDIR\korvelin.exe", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p.r0 ?e'
        Pop $1
        ${If} $0 P<> -1
            System::Call "kernel32::CloseHandle(p r0)"
        ${EndIf}
        ${If} $1 = ${ERROR_SHARING_VIOLATION}
            StrCpy $1 "running"
        ${Else}
            StrCpy $1 ""
        ${EndIf}
    ${EndIf}
    Pop $0
    Exch $1
FunctionEnd
!macroend
!insertmacro DefineRunChecks "" "korvelin setup"
!insertmacro DefineRunChecks "un." "korvelin uninstall"

; Says `words` (RetryOrStop), and goes on only where the user chose Retry: stops the run otherwise.
!macro GoOnOnRetry un words
    Push "${words}"
    Call ${un}RetryOrStop
    Pop $0
    ${If} $0 != "retry"
        Abort
    ${EndIf}
!macroend

; Runs `action`, an instruction that sets the error flag when it fails, until it works, asking each time it does
; not; `words` say what failed. Stops the run where the user cancels or no one can be asked.
!macro Insist un action words
    ${Do}
        ClearErrors
        ${action}
        ${IfNot} ${Errors}
            ${ExitDo}
        ${EndIf}
        !insertmacro GoOnOnRetry "${un}" "${words}"
    ${Loop}
!macroend

; Waits while Korvelin runs from $INSTDIR, for the user to close it, or stops the run: its files could be neither
; replaced nor removed, and nothing has been touched yet.
!macro WaitUntilKorvelinIsClosed un doing
    ${Do}
        Call ${un}KorvelinRuns
        Pop $0
        ${If} $0 != "running"
            ${ExitDo}
        ${EndIf}
        !insertmacro GoOnOnRetry "${un}" "Korvelin is running from $INSTDIR, and ${doing} while it runs: close Korvelin first."
    ${Loop}
!macroend

; One staged file, written in place (files.nsh lists them all).
!macro InstallKorvelinFile source name
    !insertmacro Insist "" `File "${source}"` "Setup cannot write $INSTDIR\${name}: the folder or the file is read-only, or another program holds the file. The entry under Installed apps is written only once every file is in place."
!macroend

; Deletes `path` until it is gone, asking each time it stays (in use, read-only); `words` say what stayed.
!macro InsistGone un path words
    ${Do}
        Delete "${path}"
        ${IfNot} ${FileExists} "${path}"
            ${ExitDo}
        ${EndIf}
        !insertmacro GoOnOnRetry "${un}" "${words}"
    ${Loop}
!macroend

; One installed file deleted; one still there (in use, read-only) goes on $R0, the list of those left.
!macro RemoveKorvelinFile name
    Delete "$INSTDIR\${name}"
    ${If} ${FileExists} "$INSTDIR\${name}"
        StrCpy $R0 "$R0 ${name}"
    ${EndIf}
!macroend

Section "Korvelin"
    !insertmacro WaitUntilKorvelinIsClosed "" "its files cannot be replaced"
    !insertmacro Insist "" `SetOutPath "$INSTDIR"` "Setup cannot make the folder $INSTDIR: it, or the folder it goes in, is read-only."
    !insertmacro InstallKorvelinFiles
    !insertmacro Insist "" `WriteUninstaller "$INSTDIR\uninstall.exe"` "Setup cannot write $INSTDIR\uninstall.exe: the folder or the file is read-only."
    !insertmacro Insist "" `CreateShortcut "$SMPROGRAMS\Korvelin.lnk" "$INSTDIR\korvelin.exe" "" "$INSTDIR\korvelin.exe" 0` "Setup cannot write the Start-menu shortcut $SMPROGRAMS\Korvelin.lnk."

    ; Only now, with every file in place, the entry Settings lists.
    ${Do}
        ClearErrors
        WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Korvelin"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvelin.exe,0"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
        ; In place (_?=), so that the caller waits for the uninstall and reads its status: started without it, an
        ; NSIS uninstaller hands its work to a copy of itself and returns 0 at once.
        WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
        ; Settings shows the size from this, in KiB; it would otherwise guess from the folder, or show none.
        ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
        ${IfNot} ${Errors}
            ${ExitDo}
        ${EndIf}
        !insertmacro GoOnOnRetry "" "Setup cannot write the entry for Installed apps under HKEY_CURRENT_USER\${UNINSTALL_KEY}."
    ${Loop}
SectionEnd

; Only what the installer put there: a folder given with /D= may hold other files, and they stay, with the folder.
; The entry and the uninstaller stay until every other file is gone, so that a failed uninstall can be run again.
Section "Uninstall"
    !insertmacro WaitUntilKorvelinIsClosed "un." "cannot be removed"
    ${Do}
        StrCpy $R0 ""
        !insertmacro RemoveKorvelinFiles
        ${If} $R0 == ""
            ${ExitDo}
        ${EndIf}
        !insertmacro GoOnOnRetry "un." "Windows would not delete$R0 in $INSTDIR: in use, or read-only. Korvelin stays listed under Installed apps, to be removed again."
    ${Loop}
    !insertmacro InsistGone "un." "$SMPROGRAMS\Korvelin.lnk" "Windows would not delete the Start-menu shortcut $SMPROGRAMS\Korvelin.lnk. Korvelin stays listed under Installed apps."
    ; Run in place (_?=, as the quiet uninstall string runs it), the uninstaller cannot delete its own file, which it
    ; holds open: the copy of it that NSIS's own start makes does, once this run has ended, and then the folder and
    ; the entry go. The caller has the status of everything that could fail.
    ${If} $EXEDIR == $INSTDIR
        Exec '"$INSTDIR\uninstall.exe" /S'
        Return
    ${EndIf}
    ; The copy NSIS's start made, whose starter ends a moment after starting it.
    StrCpy $1 0
    ${Do}
        Delete "$INSTDIR\uninstall.exe"
        ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
            ${ExitDo}
        ${EndIf}
        ${If} $1 < 100
            IntOp $1 $1 + 1
            Sleep 100
            ${Continue}
        ${EndIf}
        StrCpy $1 0
        !insertmacro GoOnOnRetry "un." "Windows would not delete $INSTDIR\uninstall.exe. Korvelin stays listed under Installed apps."
    ${Loop}
    RMDir "$INSTDIR"
    !insertmacro Insist "un." `DeleteRegKey HKCU "${UNINSTALL_KEY}"` "Windows would not remove the entry for Installed apps under HKEY_CURRENT_USER\${UNINSTALL_KEY}."
SectionEnd
