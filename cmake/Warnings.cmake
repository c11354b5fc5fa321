# Warnings for our own targets only; third-party headers come in as SYSTEM.
# IRONMARCH_WERROR turns them into errors: off for players building locally
# (a newer compiler's new warning must not stop them), on in CI
# (scripts/test --ci, which .ci/run calls).
option(IRONMARCH_WERROR "Treat compiler warnings in our own code as errors" OFF)

function(ironmarch_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 at -O3 reports an overlapping memcpy inside std::string's insert
  # wherever a one-character literal is added to a string (GCC bug 105329):
  # a false positive of the standard library, in every file that builds a
  # message that way, so it is off for that compiler as a whole.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(IRONMARCH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ironmarch_silence_false_positive(<source>... WARNING <name> BECAUSE <reason>)
# Turns off one warning (-Wno-<name>) for the given files of the current
# folder only: for known compiler false positives, each with its reason.
function(ironmarch_silence_false_positive)
  cmake_parse_arguments(ARG "" "WARNING;BECAUSE" "" ${ARGN})
  if(NOT ARG_UNPARSED_ARGUMENTS OR NOT ARG_WARNING OR NOT ARG_BECAUSE)
    message(FATAL_ERROR "ironmarch_silence_false_positive(<source>... WARNING <name> BECAUSE <reason>)")
  endif()
  foreach(source IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
      message(FATAL_ERROR "ironmarch_silence_false_positive: no ${source} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARG_UNPARSED_ARGUMENTS} APPEND PROPERTY COMPILE_OPTIONS "-Wno-${ARG_WARNING}")
  endif()
endfunction()
