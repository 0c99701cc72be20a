# The parts of the program that need a heavy library are modules (shared objects loaded with
# dlopen on first use, see src/common/moduli.h). In the build they lie next to the executable;
# installed, in the package's private folder, which the program finds relative to its own.
include(GNUInstallDirs)
set(KTP_CARTELLA_MODULI "${CMAKE_INSTALL_LIBDIR}/ktp0strv")
file(RELATIVE_PATH KTP_MODULI_RELATIVI "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${KTP_CARTELLA_MODULI}")

# The code a module holds is a static library of its own (e.g. ktp_cups), never part of the
# library of its folder, so that each of its functions is defined once in whatever links it: the
# module and the tests link that code, the executable the forwarders of the same functions.
# ktp_codice_del_modulo(LIBRARY OWNER) gives LIBRARY with OWNER (its folder's library) to every
# target that links OWNER, except the ones whose property KTP_MODULI_A_PARTE is on: the
# executable and the modules.
function(ktp_codice_del_modulo libreria padrone)
  target_link_libraries(${padrone} INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:KTP_MODULI_A_PARTE>>>:${libreria}>")
endfunction()

# ktp_modulo(NAME SOURCES... LIBS LIBRARIES...): the module NAME.so, of the layer of the folder
# it is declared in. The static libraries' own symbols stay inside it: only its table function
# is exported.
function(ktp_modulo nome)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  add_library(${nome} MODULE ${M_UNPARSED_ARGUMENTS})
  target_link_libraries(${nome} PRIVATE ${M_LIBS})
  set_target_properties(${nome} PROPERTIES KTP_MODULI_A_PARTE ON)
  get_filename_component(cartella "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  ktp_strato(${nome} ${cartella})
  set_target_properties(${nome} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/app")
  target_link_options(${nome} PRIVATE -Wl,--as-needed -Wl,--exclude-libs,ALL
    -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${nome}.map)
  # The linker's map of what it was made of, for the check that each function is defined once.
  set_target_properties(${nome} PROPERTIES KTP_MAPPA ${CMAKE_CURRENT_BINARY_DIR}/${nome}.map)
  if(NOT KTP_SANITIZE)
    target_link_options(${nome} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY KTP_MODULI ${nome})
endfunction()
