# Precompiled headers: the standard library, the JSON library and the stand-in's most included
# headers are parsed once per preset instead of once per file (about two fifths of a file's
# compile time). The app's layers reuse the headers precompiled for velm_base, and the test
# programs those precompiled for test_support, so each family builds them once. A file must still
# include what it uses: a build without them (VELM_PRECOMPILED_HEADERS=OFF) finds what it forgot.
option(VELM_PRECOMPILED_HEADERS "Precompile the headers nearly every file includes" ON)
if(VELM_PRECOMPILED_HEADERS)
  # A precompiled header that cannot be used is a slow build, not a broken one: say so.
  add_compile_options(-Winvalid-pch)
endif()
set(velm_common_headers <algorithm> <functional> <map> <memory> <optional> <string> <vector>
    <nlohmann/json.hpp>)
set(velm_app_headers ${velm_common_headers}
    <platform/foundation/coding/codable.h> <platform/foundation/date.h> <platform/foundation/log.h>
    <platform/foundation/run_loop.h> <platform/foundation/user_defaults.h>
    <platform/graphics/image.h> <platform/ui/controllers/navigation_controller.h>
    <platform/ui/controllers/tab_bar_controller.h> <platform/ui/controls/button.h>
    <platform/ui/image_view.h> <platform/ui/label.h> <platform/ui/nib.h> <platform/ui/storyboard.h>
    <platform/ui/tables/table_view.h> <platform/ui/tables/table_view_cell.h>
    <platform/ui/text/text_field.h> <platform/ui/view_controller.h>)
set(velm_test_headers ${velm_app_headers} <filesystem> <fstream> <gmock/gmock.h> <gtest/gtest.h>)

function(velm_precompile_headers name)
  cmake_parse_arguments(ARG "" "FROM" "HEADERS" ${ARGN})
  if(NOT VELM_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARG_FROM)
    target_precompile_headers(${name} REUSE_FROM ${ARG_FROM})
  else()
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()

# One static library per folder of sources. A folder's .cpp files are picked up as they are
# added, so a new file needs no edit here. PCH names the headers to precompile for this library,
# PCH_FROM the library whose precompiled headers it reuses.
function(velm_library name dir)
  cmake_parse_arguments(ARG "" "PCH_FROM" "PUBLIC_LIBS;PRIVATE_LIBS;PCH;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${dir}/${excluded}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  velm_precompile_headers(${name} FROM ${ARG_PCH_FROM} HEADERS ${ARG_PCH})
endfunction()

# One GoogleTest executable per folder of tests; CTest lists each test case. Tests run in the
# build folder, where the compiler ran, so that source paths made relative there (ccache's base
# folder rewrites __FILE__ so) still lead to the fixtures.
function(velm_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gmock GTest::gtest_main)
  velm_precompile_headers(${name} FROM test_support)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES TIMEOUT 120 ENVIRONMENT "VELM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
