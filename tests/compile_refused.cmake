# Compiles SOURCE, which must not compile, and checks what the compiler says: the text MESSAGE
# at least COUNT times (once for each refused call), and nothing of the constraints of a
# registered record, which would send a reader looking for a registration. With
# -DCONSTRAINTS_SHOWN=ON the compiler may show them beside MESSAGE: the condition of a static
# assertion, or clang's notes on the candidates it set aside for a deleted one.
#   cmake -DCOMPILER=<c++> -DROOT=<source folder> -DSOURCE=<file> -DMESSAGE=<text> -DCOUNT=<n>
#         [-DCONSTRAINTS_SHOWN=ON] -P compile_refused.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled; it must not")
endif()
string(REGEX MATCHALL "${MESSAGE}" found "${output}")
list(LENGTH found count)
if(count LESS COUNT)
  message(FATAL_ERROR
    "the compiler named \"${MESSAGE}\" ${count} times, not at least ${COUNT}:\n${output}")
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
