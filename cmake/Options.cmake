# Compiler flags shared by every target of the project.
add_library(vexlor_options INTERFACE)
target_compile_options(vexlor_options INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports std::string's own inlined copies as overlapping, overflowing or out of bounds
  # (its bug 105329 and relatives), on lines that only assign or join short strings.
  target_compile_options(vexlor_options INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
    -Wno-array-bounds)
endif()
if(VEXLOR_WERROR)
  target_compile_options(vexlor_options INTERFACE -Werror)
endif()
if(VEXLOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEXLOR_FUZZ needs clang: CC=clang CXX=clang++ (tools/fuzz.sh does this)")
  endif()
  # The function-type check is left out: clang 14 cannot emit it for coroutine frames ("Cannot
  # represent a difference across sections").
  target_compile_options(vexlor_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-omit-frame-pointer)
  target_link_options(vexlor_options INTERFACE -fsanitize=address,undefined)
endif()
if(VEXLOR_SANITIZE)
  # Each statically linked test program carries the whole game, and the checks' own data with its
  # position-independent relocations made each several hundred megabytes: the build outgrew a small
  # disk. Line tables are all a report needs, and the programs need not be position independent.
  target_compile_options(vexlor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -g1 -fno-pie)
  target_link_options(vexlor_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()
target_compile_definitions(vexlor_options INTERFACE
  VEXLOR_VERSION="${PROJECT_VERSION}"
  VEXLOR_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
