# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-win32).
# The release stays 32-bit; this build serves the machines whose kernel runs no 32-bit
# programs, where Wine's 64-bit loader runs these, and the win64 zip.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
