; The Windows installer of Quorvin, for makensis (NSIS 3). It installs for the current user
; alone, without administrator rights, into the user's own programs folder: the program
; keeps Quorvin.ini beside its cable table in the folder it starts in, so that folder must
; be the user's to write.
;
;   makensis -DVERSION=1.2.3 -DSTAGE=FOLDER -DOUTFILE=SETUP.EXE -DICON=ICON.ICO
;            -DPROGRAMS=PROGRAMS.NSH installer.nsi
;
; STAGE holds the files to install; PROGRAMS.NSH defines the macros InstallPrograms and
; RemovePrograms, a File and a Delete line for each program.
;
; The user's files are never touched: Quorvin.ini is not installed at all, and the cable
; table is installed only where none is (the user may have added cables to it). The
; uninstaller removes the table only when it is still the one shipped, and says which of
; the user's files it left.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvin"
!define PUBLISHER "the Quorvin developers"

Name "Quorvin ${VERSION}"
BrandingText "Quorvin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quorvin"
; A second installation goes where the first went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

; The installer's own version information, for Explorer's properties.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvin"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvin ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}. License: GPL-3.0-or-later"
VIAddVersionKey /LANG=1033 "Comments" "Free software under the GNU General Public License, version 3 or later; there is no warranty."
VIAddVersionKey /LANG=1033 "OriginalFilename" "quorvin-${VERSION}-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunQuorvin)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartQuorvin
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a Windows in any other language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ProgramSection ${LANG_ENGLISH} "Quorvin and a Start-menu entry"
LangString ProgramSection ${LANG_RUSSIAN} "Quorvin и ярлык в меню «Пуск»"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopSection ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString RunQuorvin ${LANG_ENGLISH} "Start Quorvin"
LangString RunQuorvin ${LANG_RUSSIAN} "Запустить Quorvin"
LangString TableKept ${LANG_ENGLISH} "Your cable table coaxtype.tbl is kept: it is not the one shipped."
LangString TableKept ${LANG_RUSSIAN} "Ваша таблица кабелей coaxtype.tbl сохранена: она отличается от поставленной."
LangString TableInstalled ${LANG_ENGLISH} "The cable table coaxtype.tbl that is there is kept as it is."
LangString TableInstalled ${LANG_RUSSIAN} "Имеющаяся таблица кабелей coaxtype.tbl оставлена как есть."
LangString SettingsKept ${LANG_ENGLISH} "Your settings Quorvin.ini are kept."
LangString SettingsKept ${LANG_RUSSIAN} "Ваши настройки Quorvin.ini сохранены."
LangString FilesKept ${LANG_ENGLISH} "Quorvin has been removed. Your own files are kept in $INSTDIR:"
LangString FilesKept ${LANG_RUSSIAN} "Quorvin удалён. Ваши файлы остались в папке $INSTDIR:"
LangString FilesKeptEnd ${LANG_ENGLISH} "Delete the folder if you no longer need them."
LangString FilesKeptEnd ${LANG_RUSSIAN} "Удалите папку, если они больше не нужны."

!include "${PROGRAMS}"

Section "!$(ProgramSection)" ProgramSection
    SectionIn RO
    SetOutPath "$INSTDIR"
    !insertmacro InstallPrograms
    File "${STAGE}/README.txt"
    File "${STAGE}/SOURCES.txt"
    File "${STAGE}/COPYING.txt"
    ; The shipped table only where none is: the one there may hold the user's cables.
    ${If} ${FileExists} "$INSTDIR\coaxtype.tbl"
        DetailPrint "$(TableInstalled)"
    ${Else}
        File "${STAGE}/coaxtype.tbl"
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut starts Quorvin in its folder (the output path is its working folder).
    CreateShortCut "$SMPROGRAMS\Quorvin.lnk" "$INSTDIR\quorvin.exe" "" "$INSTDIR\quorvin.exe" 0

    ; The entry of "Apps & features" for the current user.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvin ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvin.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only when the user asks for it: not part of a silent installation.
Section /o "$(DesktopSection)" DesktopSection
    SetOutPath "$INSTDIR"
    CreateShortCut "$DESKTOP\Quorvin.lnk" "$INSTDIR\quorvin.exe" "" "$INSTDIR\quorvin.exe" 0
SectionEnd

; Quorvin reads its table from the folder it starts in.
Function StartQuorvin
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\quorvin.exe"'
FunctionEnd

; Whether the file $R0 holds exactly the bytes of the file $R1: $R2 is 1 when it does.
Function un.SameBytes
    StrCpy $R2 0
    ClearErrors
    FileOpen $R3 $R0 r
    IfErrors done
    FileOpen $R4 $R1 r
    IfErrors close_first
    ${Do}
        ClearErrors
        FileReadByte $R3 $R5
        ${If} ${Errors}
            ClearErrors
            FileReadByte $R4 $R6
            ${If} ${Errors}
                StrCpy $R2 1
            ${EndIf}
            ${Break}
        ${EndIf}
        FileReadByte $R4 $R6
        ${IfThen} ${Errors} ${|} ${Break} ${|}
        ${IfThen} $R5 != $R6 ${|} ${Break} ${|}
    ${Loop}
    FileClose $R4
close_first:
    FileClose $R3
done:
FunctionEnd

Section "Uninstall"
    !insertmacro RemovePrograms
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\SOURCES.txt"
    Delete "$INSTDIR\COPYING.txt"
    Delete "$SMPROGRAMS\Quorvin.lnk"
    Delete "$DESKTOP\Quorvin.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The cable table goes only when it is still the one shipped.
    StrCpy $9 ""
    ${If} ${FileExists} "$INSTDIR\coaxtype.tbl"
        InitPluginsDir
        File "/oname=$PLUGINSDIR\shipped.tbl" "${STAGE}/coaxtype.tbl"
        StrCpy $R0 "$INSTDIR\coaxtype.tbl"
        StrCpy $R1 "$PLUGINSDIR\shipped.tbl"
        Call un.SameBytes
        ${If} $R2 = 1
            Delete "$INSTDIR\coaxtype.tbl"
        ${Else}
            DetailPrint "$(TableKept)"
            StrCpy $9 "$9$\r$\n    coaxtype.tbl"
        ${EndIf}
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\Quorvin.ini"
        DetailPrint "$(SettingsKept)"
        StrCpy $9 "$9$\r$\n    Quorvin.ini"
    ${EndIf}
    Delete "$INSTDIR\uninstall.exe"
    ; Only an empty folder is removed: whatever else is in it is the user's.
    RMDir "$INSTDIR"
    ${If} $9 != ""
        MessageBox MB_OK|MB_ICONINFORMATION "$(FilesKept)$9$\r$\n$\r$\n$(FilesKeptEnd)" /SD IDOK
    ${EndIf}
SectionEnd
