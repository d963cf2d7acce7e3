# Sources are compiled in batches, several files to a translation unit: the headers they share
# (the stand-in's views, JSON, GoogleTest) are then read once a batch rather than once a file,
# which cuts a cold build to about a third. A batch includes its files by their path in the
# checkout, found through the checkout's include folder, so a clone in another folder writes the
# same batches and reuses this one's compiler cache. A file with definitions of its own is
# compiled alone. Names private to a file must therefore differ from those of its neighbours.
# On four cores or fewer (as this configure may use them) the batches are of 32 files: the
# headers are read a quarter as often, which cuts a cold build's processor time by about 30%,
# and few cores gain nothing from more, smaller batches. With more cores, batches of 8 keep the
# cores busy and a changed file recompiles few neighbours.
option(VELM_BATCH_SOURCES "Compile sources in batches of several files" ON)
execute_process(COMMAND nproc OUTPUT_VARIABLE velm_usable_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(velm_default_batch_size 8)
if(velm_usable_cores MATCHES "^[0-9]+$" AND velm_usable_cores LESS_EQUAL 4)
  set(velm_default_batch_size 32)
endif()
set(VELM_BATCH_SIZE ${velm_default_batch_size} CACHE STRING "Source files per batch")

function(velm_target_sources target)
  if(NOT VELM_BATCH_SOURCES)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(sources ${ARGN})
  list(SORT sources)
  set(batched "")
  set(batch_includes "")
  foreach(source ${sources})
    get_source_file_property(own_definitions ${source} COMPILE_DEFINITIONS)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(own_definitions OR relative MATCHES "^[.][.]/")
      target_sources(${target} PRIVATE ${source})
    else()
      list(APPEND batched ${source})
      list(APPEND batch_includes "#include \"${relative}\"\n")
    endif()
  endforeach()
  list(LENGTH batch_includes count)
  set(index 0)
  set(first 0)
  while(first LESS count)
    list(SUBLIST batch_includes ${first} ${VELM_BATCH_SIZE} includes)
    string(JOIN "" content ${includes})
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${index}.cpp)
    file(GENERATE OUTPUT ${batch} CONTENT "${content}")
    target_sources(${target} PRIVATE ${batch})
    math(EXPR index "${index} + 1")
    math(EXPR first "${first} + ${VELM_BATCH_SIZE}")
  endwhile()
  # Still listed, for editors and so that a batch is rebuilt when one of its files changes.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batched})
endfunction()

# One static library per folder of sources. A folder's .cpp files are picked up as they are
# added, so a new file needs no edit here.
function(velm_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS;PCH;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${dir}/${excluded}")
  endforeach()
  add_library(${name} STATIC)
  velm_target_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# One GoogleTest executable per folder of tests; CTest lists each test case. Tests run in the
# build folder, where the compiler ran, so that source paths made relative there (ccache's base
# folder rewrites __FILE__ so) still lead to the fixtures. A test's time bound only stops one that
# hangs: a long walk takes two minutes on a quiet machine and several on two busy cores.
# NO_PRETTY_VALUES keeps a parameterised test's name to its generated row name: the default adds
# "  # GetParam() = ...", and CTest's record of each test's time cannot hold a name with spaces,
# so those rows (the longest walks among them) never started first.
function(velm_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${name})
  velm_target_sources(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    NO_PRETTY_VALUES PROPERTIES TIMEOUT 1200 ENVIRONMENT "VELM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
