# Adds every sub-folder of the current folder that has its own CMakeLists.txt.
function(tarvo_add_subfolders)
  file(GLOB filhos LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT filhos)
  foreach(filho IN LISTS filhos)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${filho}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${filho}/CMakeLists.txt")
      add_subdirectory(${filho})
    endif()
  endforeach()
endfunction()

# The .cpp and .h files below the current folder, leaving out sub-folders that have their own
# CMakeLists.txt.
function(tarvo_fontes_da_pasta saida)
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  file(GLOB_RECURSE outras_pastas "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(outra IN LISTS outras_pastas)
    get_filename_component(pasta "${outra}" DIRECTORY)
    list(FILTER fontes EXCLUDE REGEX "^${pasta}/")
  endforeach()
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()

# Precompiles the headers most files include for a target with several files: over a third of
# the time of compiling a window's file goes into Qt's headers.
function(tarvo_cabecalhos_precompilados alvo cabecalho)
  get_target_property(fontes ${alvo} SOURCES)
  list(FILTER fontes INCLUDE REGEX "\\.cpp$")
  list(LENGTH fontes quantos)
  if(quantos GREATER_EQUAL 3)
    target_precompile_headers(${alvo} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/${cabecalho}")
  endif()
endfunction()

# A library made of every .cpp below the current folder (sub-folders with their own
# CMakeLists.txt are left to those).
function(tarvo_library nome)
  tarvo_fontes_da_pasta(fontes)
  add_library(${nome} STATIC ${fontes})
  target_include_directories(${nome} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  tarvo_cabecalhos_precompilados(${nome} CabecalhosComuns.h)
endfunction()

# A GoogleTest executable made of every .cpp below the current folder (sub-folders with their
# own CMakeLists.txt are left to those), registered with CTest.
# The folders a test needs (reference data, sources, build, test PKI) are compiled into
# tests/support (Ambiente.h); FIXTURES names CTest fixtures they need (e.g. "pki"). SEM_BANCO:
# a test of a layer below the database and the shell (the engine) gets only the support core.
include(GoogleTest)
find_package(GTest REQUIRED)
set(TARVO_TEST_PKI "${PROJECT_BINARY_DIR}/pki")
function(tarvo_test nome)
  cmake_parse_arguments(T "SEM_BANCO" "" "LIBS;LABELS;FIXTURES" ${ARGN})
  tarvo_fontes_da_pasta(fontes)
  add_executable(${nome} ${fontes})
  if(T_SEM_BANCO)
    set(apoio tarvo_test_nucleo)
  else()
    set(apoio tarvo_test_support)
  endif()
  target_link_libraries(${nome} PRIVATE ${T_LIBS} ${apoio} GTest::gtest GTest::gmock)
  tarvo_cabecalhos_precompilados(${nome} CabecalhosTestes.h)
  target_include_directories(${nome} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  gtest_discover_tests(${nome} DISCOVERY_TIMEOUT 60 TEST_LIST ${nome}_TESTES PROPERTIES TIMEOUT 600)
  # Discovered tests take only single-valued properties; the lists go on afterwards.
  set(ajustes "${CMAKE_CURRENT_BINARY_DIR}/${nome}_propriedades.cmake")
  file(WRITE "${ajustes}"
       "foreach(teste IN LISTS ${nome}_TESTES)\n"
       "  set_tests_properties(\"\${teste}\" PROPERTIES LABELS \"${T_LABELS}\" FIXTURES_REQUIRED \"${T_FIXTURES}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ajustes}")
endfunction()
