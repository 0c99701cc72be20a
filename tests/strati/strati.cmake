# The includes of a tree read against the layers of cmake/strati.cmake: a file may include from
# its own layer or the ones below, never from above; a folder with no layer is an error too.
# The build holds the same rule (ktp_strato); this scan says where. Run as:
#   cmake -DRADICE=<tree> -P strati.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/strati.cmake)

if(NOT DEFINED RADICE)
  message(FATAL_ERROR "strati.cmake: RADICE not given")
endif()



set(errori "")
file(GLOB_RECURSE sorgenti RELATIVE "${RADICE}"
  "${RADICE}/src/*.h" "${RADICE}/src/*.cpp" "${RADICE}/app/*.h" "${RADICE}/app/*.cpp")
foreach(f IN LISTS sorgenti)
  if(f MATCHES "^app/")
    set(cartella app)
  else()
    string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" cartella "${f}")
  endif()
  ktp_strato_di("${cartella}" mio)
  if(mio STREQUAL "")
    string(APPEND errori "${f}: the folder ${cartella} has no layer in cmake/strati.cmake\n")
    continue()
  endif()
  file(STRINGS "${RADICE}/${f}" righe)
  set(n 0)
  foreach(riga IN LISTS righe)
    math(EXPR n "${n} + 1")
    if(riga MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
      set(altra "${CMAKE_MATCH_1}")
      ktp_strato_di("${altra}" suo)
      if(suo STREQUAL "")
        string(APPEND errori "${f}:${n}: includes from ${altra}, a folder with no layer\n")
      elseif(suo GREATER mio)
        string(APPEND errori
          "${f}:${n}: ${cartella} (layer ${mio}) includes from ${altra} (layer ${suo}): ${riga}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(NOT errori STREQUAL "")
  message(FATAL_ERROR "Includes that reach a layer above their own:\n${errori}")
endif()
list(LENGTH sorgenti quanti)
message(STATUS "${quanti} files, every include within its layer")
