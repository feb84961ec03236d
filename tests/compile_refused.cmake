# Compiles SOURCE, which must not compile, and checks what the compiler says: the text MESSAGE
# at least COUNT times (once for each refused call), and nothing of the constraints of a
# registered record, which would send a reader looking for a registration. With
# -DCONSTRAINTS_SHOWN=ON the compiler may show them beside MESSAGE: the condition of a static
# assertion, or clang's notes on the candidates it set aside for a deleted one. DEFINE, when
# given, is defined for the compile; with no MESSAGE, SOURCE must compile. EACH, when given, is
# a list of texts the compiler must name at least once each, and ABSENT a text it must not name.
# COMPILER_ID, the compiler's CMake id, lifts clang's limit on the errors it shows.
#   cmake -DCOMPILER=<c++> -DCOMPILER_ID=<id> -DROOT=<source folder> -DSOURCE=<file>
#         -DMESSAGE=<text> -DCOUNT=<n> [-DCONSTRAINTS_SHOWN=ON] [-DDEFINE=<name>]
#         [-DEACH=<text;text...>] [-DABSENT=<text>] -P compile_refused.cmake
cmake_minimum_required(VERSION 3.25)
set(flags -std=c++20 -fsyntax-only -I${ROOT})
if(COMPILER_ID MATCHES "Clang")
  list(APPEND flags -ferror-limit=0)
endif()
if(DEFINE)
  list(APPEND flags -D${DEFINE})
endif()
execute_process(
  COMMAND ${COMPILER} ${flags} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if("${MESSAGE}" STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} did not compile; it must:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled; it must not")
endif()
string(REGEX MATCHALL "${MESSAGE}" found "${output}")
list(LENGTH found count)
if(count LESS COUNT)
  message(FATAL_ERROR
    "the compiler named \"${MESSAGE}\" ${count} times, not at least ${COUNT}:\n${output}")
endif()
foreach(each IN LISTS EACH)
  if(NOT "${output}" MATCHES "${each}")
    message(FATAL_ERROR "the compiler did not name \"${each}\":\n${output}")
  endif()
endforeach()
if(ABSENT AND "${output}" MATCHES "${ABSENT}")
  message(FATAL_ERROR "the compiler named \"${ABSENT}\":\n${output}")
endif()
if(CONSTRAINTS_SHOWN)
  return()
endif()
foreach(misleading RegisteredRecord kName)
  string(FIND "${output}" "${misleading}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the compiler's message speaks of ${misleading}:\n${output}")
  endif()
endforeach()
