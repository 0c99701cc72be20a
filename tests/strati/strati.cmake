# The includes of a tree read against the table of cmake/strati.cmake: a file may include from
# its own folder and from the folders its folder's line names, from no other; a folder with no
# line is an error too. The build holds the same rule (ktp_strato); this scan says where. Run as:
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
  ktp_strato_di("${cartella}" mie)
  if(NOT mie)
    string(APPEND errori "${f}: the folder ${cartella} has no line in cmake/strati.cmake\n")
    continue()
  endif()
  string(REPLACE ";" " " linea "${KTP_USA_${cartella}}")
  if(linea STREQUAL "")
    set(linea "no other folder")
  endif()
  file(STRINGS "${RADICE}/${f}" righe)
  set(n 0)
  foreach(riga IN LISTS righe)
    math(EXPR n "${n} + 1")
    # The trees are links to whole folders: a path that climbs (..) or starts at the root
    # reaches past them, so the scan holds what the build cannot.
    if(riga MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
      set(percorso "${CMAKE_MATCH_1}")
      if(percorso MATCHES "(^|/)\\.\\.(/|$)" OR percorso MATCHES "^/")
        string(APPEND errori "${f}:${n}: ${cartella} climbs out of the include trees: ${riga}\n")
        continue()
      endif()
    endif()
    # "folder/file.h", or <folder/file.h> when folder is one of the program's (<QtCore/...> is
    # not).
    set(altra "")
    if(riga MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
      set(altra "${CMAKE_MATCH_1}")
    elseif(riga MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^/>]+)/[^>]*>")
      if(CMAKE_MATCH_1 IN_LIST KTP_CARTELLE)
        set(altra "${CMAKE_MATCH_1}")
      endif()
    endif()
    if(altra STREQUAL "")
      continue()
    endif()
    if(NOT altra IN_LIST KTP_CARTELLE)
      string(APPEND errori "${f}:${n}: includes from ${altra}, a folder with no line\n")
    elseif(NOT altra IN_LIST mie)
      string(APPEND errori "${f}:${n}: ${cartella} includes from ${altra}, not on its line "
                           "(${cartella}: ${linea}): ${riga}\n")
    endif()
  endforeach()
endforeach()

if(NOT errori STREQUAL "")
  message(FATAL_ERROR "Includes from a folder that their folder does not use:\n${errori}")
endif()
list(LENGTH sorgenti quanti)
message(STATUS "${quanti} files, every include from a folder its folder uses")
