# The parts of the program that need a heavy library are modules (shared objects loaded with
# dlopen on first use, see src/common/moduli.h). In the build they lie next to the executable;
# installed, in the package's private folder, which the program finds relative to its own.
include(GNUInstallDirs)
set(KTP_CARTELLA_MODULI "${CMAKE_INSTALL_LIBDIR}/ktp0strv")
file(RELATIVE_PATH KTP_MODULI_RELATIVI "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${KTP_CARTELLA_MODULI}")

# ktp_modulo(NAME SOURCES... LIBS LIBRARIES...): the module NAME.so, of the layer of the folder
# it is declared in. The static libraries' own symbols stay inside it: only its table function
# is exported.
function(ktp_modulo nome)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  add_library(${nome} MODULE ${M_UNPARSED_ARGUMENTS})
  target_link_libraries(${nome} PRIVATE ${M_LIBS})
  get_filename_component(cartella "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  ktp_strato(${nome} ${cartella})
  set_target_properties(${nome} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/app")
  target_link_options(${nome} PRIVATE -Wl,--as-needed -Wl,--exclude-libs,ALL)
  if(NOT KTP_SANITIZE)
    target_link_options(${nome} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY KTP_MODULI ${nome})
endfunction()
