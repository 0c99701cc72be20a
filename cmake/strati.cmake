# The layers of the program, each folder with its own: a file may include from its own layer or
# the ones below, never from above. The build holds it (ktp_strato: each folder's targets see
# only the folders of their layer and below), and so does tests/strati's scan of the includes.
# A folder that is not in the table is an error too, so every new folder is given its layer.
set(KTP_STRATI
  common 0
  encoding 1
  render 2
  modelli 3      # label-sheet templates, read into settings
  correzione 3   # the printers' stored corrections
  job 4
  lavori 4       # job files and lists of codes: above the settings they fill, beside the job
  pdf 5          # the program's own PDF writer, a drawing target
  platform 5     # devices and I/O: CUPS, files, drawing targets, read-back; the destinations
  sessione 6     # one job as the front-ends ask for it: checks, list, preflight, job
  servizi 6      # the widget services: message box, dialogs, focus-leaving checks, style
  ui 7
  app 8)

# The layer of a folder, or empty when it has none.
function(ktp_strato_di cartella uscita)
  list(FIND KTP_STRATI "${cartella}" i)
  if(i LESS 0)
    set(${uscita} "" PARENT_SCOPE)
  else()
    math(EXPR j "${i} + 1")
    list(GET KTP_STRATI ${j} s)
    set(${uscita} ${s} PARENT_SCOPE)
  endif()
endfunction()

# ktp_strato(TARGET FOLDER): the target's include folder is a tree of links, made once per
# folder in the build, to the source folders of its layer and the ones below (KTP_SORGENTI,
# the sources' src/ by default): an include from a layer above names a file that is not there,
# and does not compile.
function(ktp_strato bersaglio cartella)
  ktp_strato_di("${cartella}" mio)
  if(mio STREQUAL "")
    message(FATAL_ERROR "ktp_strato: the folder ${cartella} has no layer in cmake/strati.cmake")
  endif()
  if(NOT KTP_SORGENTI)
    set(KTP_SORGENTI "${PROJECT_SOURCE_DIR}/src")
  endif()
  set(albero "${CMAKE_BINARY_DIR}/strati/${cartella}")
  list(LENGTH KTP_STRATI n)
  math(EXPR ultimo "${n} - 1")
  foreach(i RANGE 0 ${ultimo} 2)
    list(GET KTP_STRATI ${i} altra)
    math(EXPR j "${i} + 1")
    list(GET KTP_STRATI ${j} suo)
    if(suo GREATER mio OR NOT IS_DIRECTORY "${KTP_SORGENTI}/${altra}" OR EXISTS "${albero}/${altra}")
      continue()
    endif()
    file(MAKE_DIRECTORY "${albero}")
    file(CREATE_LINK "${KTP_SORGENTI}/${altra}" "${albero}/${altra}" SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${albero}")
  target_include_directories(${bersaglio} PUBLIC "${albero}")
endfunction()
