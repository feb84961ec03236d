# Checks that every file of every layer includes only its own layer and the layers below it,
# headers included (a header that only a higher layer includes is never compiled in its own).
#   cmake -DROOT=<source folder> -DLAYERS=<layer,layer,...> -P check_layers.cmake
# LAYERS lists the layer folders lowest first, as ZT_LAYERS does (zt/platform, zt/core, ...),
# separated by commas. Prints every include that runs up and fails when there is one.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" LAYERS "${LAYERS}")

# The index in LAYERS of the layer that holds `file`: its folder is the layer. zt/zt.h, which
# includes every layer, stands above them all.
list(LENGTH LAYERS above_all)
function(layer_of file out)
  if(file STREQUAL "zt/zt.h")
    set(${out} ${above_all} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(FIND LAYERS "${folder}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

set(upward 0)
set(index 0)
foreach(layer IN LISTS LAYERS)
  file(GLOB files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      layer_of("${included}" target)
      if(included MATCHES "(^|/)\\.\\.(/|$)")
        # A path relative to the including file could reach any layer.
        message("${file} includes ${included}: the library's includes start at zt/")
        math(EXPR upward "${upward} + 1")
      elseif(target EQUAL above_all)
        message("${file} includes ${included}, which includes every layer")
        math(EXPR upward "${upward} + 1")
      elseif(target GREATER index)
        list(GET LAYERS ${target} target_layer)
        message("${file} includes ${included}, of the higher layer ${target_layer}")
        math(EXPR upward "${upward} + 1")
      endif()
    endforeach()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

if(upward GREATER 0)
  message(FATAL_ERROR "${upward} include(s) run up a layer")
endif()
message("every include looks down")
