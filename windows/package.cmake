# The Windows release, made from the built programs by the target windows-package
# (scripts/package-windows):
#   BINARY/quorvin-VERSION-setup.exe   the installer (NSIS)
#   BINARY/quorvin-VERSION-win32.zip   the portable form: the same files in one folder
# or, from the 64-bit build (ARCH win64), BINARY/quorvin-VERSION-win64.zip alone.
# cmake -DSOURCE=DIR -DBINARY=DIR -DVERSION=X.Y.Z -DPROGRAMS="quorvin;trapcalc" [-DARCH=win64]
#       -P package.cmake
if(NOT DEFINED ARCH)
  set(ARCH win32)
endif()
foreach(variable SOURCE BINARY VERSION PROGRAMS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "package.cmake needs -D${variable}=...")
  endif()
endforeach()

set(NAME quorvin-${VERSION})
set(WORK ${BINARY}/package)
set(STAGE ${WORK}/${NAME}-${ARCH})
set(SETUP ${BINARY}/${NAME}-setup.exe)
set(ZIP ${BINARY}/${NAME}-${ARCH}.zip)
file(REMOVE_RECURSE ${WORK})
file(REMOVE ${SETUP} ${ZIP})
file(MAKE_DIRECTORY ${STAGE})

# The programs, and the cable table as we ship it.
foreach(program ${PROGRAMS})
  file(COPY ${BINARY}/${program}.exe DESTINATION ${STAGE})
endforeach()
file(COPY ${SOURCE}/data/coaxtype.tbl DESTINATION ${STAGE})

# The documents as plain text with Windows line ends: the user's part of the README (what
# a Windows user reads first comes first), the sources of the cable figures, the licence.
set(PLAINTEXT ${SOURCE}/windows/plaintext.py)
execute_process(
  COMMAND python3 ${PLAINTEXT} markdown ${SOURCE}/README.md ${STAGE}/README.txt
          --section "On Windows" --leave-out "Building for Windows"
          --section "What a coax trap is" --section "Using the window" --section "Files"
          --section "The command-line calculator" --section "Numbers" --section "Licence"
          --version ${VERSION}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND python3 ${PLAINTEXT} markdown ${SOURCE}/data/SOURCES.md ${STAGE}/SOURCES.txt
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND python3 ${PLAINTEXT} crlf ${SOURCE}/COPYING ${STAGE}/COPYING.txt
                COMMAND_ERROR_IS_FATAL ANY)

# The installer carries the 32-bit programs, which run on every Windows.
if(ARCH STREQUAL win32)
# What the installer installs and the uninstaller removes of the programs.
set(INSTALL_LINES "")
set(REMOVE_LINES "")
foreach(program ${PROGRAMS})
  string(APPEND INSTALL_LINES "    File \"${STAGE}/${program}.exe\"\n")
  string(APPEND REMOVE_LINES "    Delete \"$INSTDIR\\${program}.exe\"\n")
endforeach()
file(WRITE ${WORK}/programs.nsh
     "!macro InstallPrograms\n${INSTALL_LINES}!macroend\n"
     "!macro RemovePrograms\n${REMOVE_LINES}!macroend\n")

# Any warning of makensis is an error.
execute_process(
  COMMAND makensis -V2 -WX -NOCD -DVERSION=${VERSION} -DSTAGE=${STAGE} -DOUTFILE=${SETUP}
          -DICON=${SOURCE}/res/trap.ico -DPROGRAMS=${WORK}/programs.nsh
          ${SOURCE}/windows/installer.nsi
  COMMAND_ERROR_IS_FATAL ANY)
endif()

# The zip holds the folder, its files in the order a listing shows them.
file(GLOB FILES RELATIVE ${WORK} ${STAGE}/*)
list(SORT FILES)
execute_process(COMMAND zip -q -X ${ZIP} ${NAME}-${ARCH}/ ${FILES} WORKING_DIRECTORY ${WORK}
                COMMAND_ERROR_IS_FATAL ANY)
