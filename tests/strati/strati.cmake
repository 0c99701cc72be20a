# The layers of the program, each folder with its own: a file may include from its own layer or
# the ones below, never from above. Run as: cmake -DRADICE=<tree> -P strati.cmake
# A folder that is not in the table is an error too, so every new folder is given its layer.
set(strati
  common 0
  encoding 1
  render 2
  modelli 3      # label-sheet templates, read into settings
  correzione 3   # the printers' stored corrections
  job 4
  lavori 4       # job files and lists of codes: above the settings they fill, beside the job
  pdf 5          # the program's own PDF writer, a drawing target
  platform 5     # the layer over Qt, CUPS, files; the destinations
  sessione 6     # one job as the front-ends ask for it: checks, list, preflight, job
  ui 7
  app 8)

if(NOT DEFINED RADICE)
  message(FATAL_ERROR "strati.cmake: RADICE not given")
endif()

function(strato_di cartella uscita)
  list(FIND strati "${cartella}" i)
  if(i LESS 0)
    set(${uscita} "" PARENT_SCOPE)
  else()
    math(EXPR j "${i} + 1")
    list(GET strati ${j} s)
    set(${uscita} ${s} PARENT_SCOPE)
  endif()
endfunction()

set(errori "")
file(GLOB_RECURSE sorgenti RELATIVE "${RADICE}"
  "${RADICE}/src/*.h" "${RADICE}/src/*.cpp" "${RADICE}/app/*.h" "${RADICE}/app/*.cpp")
foreach(f IN LISTS sorgenti)
  if(f MATCHES "^app/")
    set(cartella app)
  else()
    string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" cartella "${f}")
  endif()
  strato_di("${cartella}" mio)
  if(mio STREQUAL "")
    string(APPEND errori "${f}: the folder ${cartella} has no layer in tests/strati/strati.cmake\n")
    continue()
  endif()
  file(STRINGS "${RADICE}/${f}" righe)
  set(n 0)
  foreach(riga IN LISTS righe)
    math(EXPR n "${n} + 1")
    if(riga MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
      set(altra "${CMAKE_MATCH_1}")
      strato_di("${altra}" suo)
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
