# The folders of the program and the ones each may use: a file may include from its own folder
# and from the folders its line names, from no other (a folder beside it included). The build
# holds it (ktp_strato: each folder's targets see only those folders), and so does
# tests/strati's scan of the includes. The table is read once here and refused when it names a
# folder it does not list, goes round in a circle, or leaves out a folder that a named one uses
# (its headers include that one's, so it is used too). A folder that is not in the table is an
# error, so every new folder is given its line.
include_guard(GLOBAL)
# Also read by scripts (cmake -P), which start with no policies.
cmake_policy(VERSION 3.22)

set(KTP_STRATI
  common:
  correzione:   # the printers' stored corrections
  encoding:     common
  modelli:      common                          # label-sheet templates, read into settings
  render:       common encoding
  pdf:          common encoding render          # the program's own PDF writer, a drawing target
  job:          common encoding render modelli correzione
  lavori:       common encoding render modelli correzione job # job files and lists of codes
  platform:     common encoding render modelli correzione job pdf # devices, I/O, destinations
  servizi:      common encoding render          # the widget services: message box, dialogs
  sessione:     common encoding render modelli correzione job lavori pdf platform
  ui:           common encoding render modelli correzione job lavori pdf platform servizi sessione
  app:          common encoding render modelli correzione job lavori pdf platform servizi sessione
                ui)

# The table read: KTP_CARTELLE, the folders in their order, and KTP_USA_<folder>, the folders
# each may use.
function(ktp_strati_leggi)
  set(cartelle "")
  set(cartella "")
  foreach(voce IN LISTS KTP_STRATI)
    if(voce MATCHES "^(.+):$")
      set(cartella "${CMAKE_MATCH_1}")
      if(cartella IN_LIST cartelle)
        message(FATAL_ERROR "cmake/strati.cmake: the folder ${cartella} has two lines")
      endif()
      list(APPEND cartelle "${cartella}")
      set(usa_${cartella} "")
    elseif(cartella STREQUAL "")
      message(FATAL_ERROR "cmake/strati.cmake: ${voce} comes before any folder's name")
    elseif(voce STREQUAL cartella)
      message(FATAL_ERROR "cmake/strati.cmake: ${cartella} names itself")
    elseif(voce IN_LIST usa_${cartella})
      message(FATAL_ERROR "cmake/strati.cmake: ${cartella} names ${voce} twice")
    else()
      list(APPEND usa_${cartella} "${voce}")
    endif()
  endforeach()
  foreach(c IN LISTS cartelle)
    foreach(u IN LISTS usa_${c})
      if(NOT u IN_LIST cartelle)
        message(FATAL_ERROR "cmake/strati.cmake: ${c} names ${u}, a folder with no line")
      endif()
    endforeach()
    set(KTP_USA_${c} "${usa_${c}}" PARENT_SCOPE)
  endforeach()
  set(KTP_CARTELLE "${cartelle}" PARENT_SCOPE)

  # No circle: take away, round after round, the folders whose folders are all taken; what
  # stays uses itself through the others.
  set(resto "${cartelle}")
  set(prese "")
  while(resto)
    set(giro "")
    foreach(c IN LISTS resto)
      set(pronta TRUE)
      foreach(u IN LISTS usa_${c})
        if(NOT u IN_LIST prese)
          set(pronta FALSE)
          break()
        endif()
      endforeach()
      if(pronta)
        list(APPEND giro "${c}")
      endif()
    endforeach()
    if(NOT giro)
      # Of what stays, the folders that no other one uses are only above the circle: away.
      set(tolte TRUE)
      while(tolte)
        set(tolte FALSE)
        foreach(c IN LISTS resto)
          set(usata FALSE)
          foreach(d IN LISTS resto)
            if(c IN_LIST usa_${d})
              set(usata TRUE)
              break()
            endif()
          endforeach()
          if(NOT usata)
            list(REMOVE_ITEM resto "${c}")
            set(tolte TRUE)
          endif()
        endforeach()
      endwhile()
      string(REPLACE ";" ", " resto "${resto}")
      message(FATAL_ERROR "cmake/strati.cmake: these folders use each other in a circle: "
                          "${resto}")
    endif()
    list(APPEND prese ${giro})
    list(REMOVE_ITEM resto ${giro})
  endwhile()

  # A folder's headers include its own folders, so whoever uses it uses them too: its line
  # names them as well, and the table says all that a folder's files can reach.
  foreach(c IN LISTS cartelle)
    foreach(u IN LISTS usa_${c})
      foreach(v IN LISTS usa_${u})
        if(NOT v IN_LIST usa_${c})
          message(FATAL_ERROR "cmake/strati.cmake: ${c} uses ${u}, which uses ${v}: name ${v} "
                              "on ${c}'s line too")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
ktp_strati_leggi()

# The folders a folder's files may include from: its own and those of its line; empty when the
# folder has no line.
function(ktp_strato_di cartella uscita)
  if(cartella IN_LIST KTP_CARTELLE)
    set(mie "${cartella}")
    list(APPEND mie ${KTP_USA_${cartella}})
    set(${uscita} "${mie}" PARENT_SCOPE)
  else()
    set(${uscita} "" PARENT_SCOPE)
  endif()
endfunction()

# ktp_strato(TARGET FOLDER): the target's include folder is a tree of links, made once per
# folder in the build, to the source folders (KTP_SORGENTI, the sources' src/ by default) of
# FOLDER and of its line: an include of any other folder names a file that is not there, and
# does not compile. A link the table no longer gives is taken away.
function(ktp_strato bersaglio cartella)
  ktp_strato_di("${cartella}" mie)
  if(NOT mie)
    message(FATAL_ERROR "ktp_strato: the folder ${cartella} has no line in cmake/strati.cmake")
  endif()
  if(NOT KTP_SORGENTI)
    set(KTP_SORGENTI "${PROJECT_SOURCE_DIR}/src")
  endif()
  set(albero "${CMAKE_BINARY_DIR}/strati/${cartella}")
  file(MAKE_DIRECTORY "${albero}")
  file(GLOB presenti RELATIVE "${albero}" "${albero}/*")
  foreach(p IN LISTS presenti)
    set(giusta "")
    if(p IN_LIST mie AND IS_SYMLINK "${albero}/${p}")
      file(READ_SYMLINK "${albero}/${p}" giusta)
    endif()
    if(NOT giusta STREQUAL "${KTP_SORGENTI}/${p}")
      file(REMOVE_RECURSE "${albero}/${p}")
    endif()
  endforeach()
  foreach(altra IN LISTS mie)
    if(IS_DIRECTORY "${KTP_SORGENTI}/${altra}" AND NOT IS_SYMLINK "${albero}/${altra}")
      file(CREATE_LINK "${KTP_SORGENTI}/${altra}" "${albero}/${altra}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${bersaglio} PUBLIC "${albero}")
  set_property(TARGET ${bersaglio} PROPERTY KTP_CARTELLA "${cartella}")
  set_property(GLOBAL APPEND PROPERTY KTP_BERSAGLI_STRATI ${bersaglio})
endfunction()

# The trees are public, so a target also sees the trees of the libraries it links: each
# folder's targets link only the targets of its own folder and of its line, and no include
# folder of theirs reaches into the sources past the trees. Checked once every target is made.
function(ktp_strati_collegamenti)
  if(NOT KTP_SORGENTI)
    set(KTP_SORGENTI "${PROJECT_SOURCE_DIR}/src")
  endif()
  get_property(bersagli GLOBAL PROPERTY KTP_BERSAGLI_STRATI)
  list(REMOVE_DUPLICATES bersagli)
  foreach(b IN LISTS bersagli)
    get_target_property(cartella ${b} KTP_CARTELLA)
    ktp_strato_di("${cartella}" mie)
    get_target_property(collegati ${b} LINK_LIBRARIES)
    get_target_property(esposti ${b} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS collegati esposti)
      if(l MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(l "${CMAKE_MATCH_1}")
      endif()
      if(NOT TARGET "${l}")
        continue()
      endif()
      get_target_property(vero "${l}" ALIASED_TARGET)
      if(vero)
        set(l "${vero}")
      endif()
      get_target_property(sua "${l}" KTP_CARTELLA)
      if(sua AND NOT sua IN_LIST mie)
        message(FATAL_ERROR "${b} (${cartella}) links ${l} (${sua}), a folder that ${cartella}'s "
                            "line in cmake/strati.cmake does not name")
      endif()
    endforeach()
    get_target_property(cartelle_include ${b} INCLUDE_DIRECTORIES)
    foreach(i IN LISTS cartelle_include)
      cmake_path(IS_PREFIX KTP_SORGENTI "${i}" NORMALIZE dentro)
      if(i STREQUAL PROJECT_SOURCE_DIR OR dentro)
        message(FATAL_ERROR "${b} (${cartella}) includes from ${i}: only its tree of links "
                            "may reach the sources")
      endif()
    endforeach()
  endforeach()
endfunction()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  cmake_language(DEFER CALL ktp_strati_collegamenti)
endif()
