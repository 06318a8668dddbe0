# Helpers shared by every folder of the build.

# fw_subdirectories(): add every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order, so new modules and test folders join the build without editing their parent.
function(fw_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# fw_engine_module(NAME DEPS ...): a static library engine_NAME from every .cpp of this folder
# (recursively). Headers are included as "engine/NAME/Header.h".
function(fw_engine_module name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A module folder whose sources are still to come.
    add_library(engine_${name} INTERFACE)
    target_include_directories(engine_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(engine_${name} INTERFACE ${A_DEPS})
    set_property(GLOBAL APPEND PROPERTY FW_ENGINE_MODULES engine_${name})
    return()
  endif()
  add_library(engine_${name} STATIC ${srcs})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY FW_ENGINE_MODULES engine_${name})
endfunction()

# fw_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable, its cases registered with ctest.
function(fw_add_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB_RECURSE A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # The limits are the release build's. The sanitizer build runs the same work two to three times
  # slower, and its heaviest runs of the game (six copies at once, thirty kills and restarts) take
  # most of their limit on a busy machine: its limits grow with it.
  if(FW_SANITIZE)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 3")
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} fw_test_support fw_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# fw_write_if_changed(PATH CONTENT): writes a generated source only when its text differs, so that a
# new configure run leaves unchanged files (and everything built from them) alone.
function(fw_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# fw_bundle(NAME DIR dir [PREFIX p] [DEPENDS files...] [AFTER targets...]): packs every file below DIR
# into one bundle at build time and embeds it. Link the object library fw_bundle_NAME into an
# executable; its files are then found by engine::Embedded::find("PREFIX/relative/path").
# DEPENDS names the files whose change repacks the bundle. When one of them is made by a custom
# command, name that command's custom target in AFTER as well: the Makefile generator copies a
# custom command into every target that needs its output, and only the ordering keeps two copies
# from running at once in a parallel build.
function(fw_bundle name)
  cmake_parse_arguments(A "" "DIR;PREFIX" "DEPENDS;AFTER" ${ARGN})
  if(NOT DEFINED A_PREFIX)
    set(A_PREFIX ${name})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.bundle)
  add_custom_command(OUTPUT ${out}
    COMMAND fwbundle ${out} ${A_DIR} ${A_PREFIX}
    DEPENDS fwbundle ${A_DEPENDS}
    COMMENT "Packing ${name} bundle"
    VERBATIM)
  add_custom_target(fw_bundle_${name}_file DEPENDS ${out})
  if(A_AFTER)
    add_dependencies(fw_bundle_${name}_file ${A_AFTER})
  endif()
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${name}_bundle.S)
  fw_write_if_changed(${asm}
".section .rodata\n.balign 16\n.global fw_bundle_${name}_begin\nfw_bundle_${name}_begin:\n.incbin \"${out}\"\n.global fw_bundle_${name}_end\nfw_bundle_${name}_end:\n.byte 0\n.section .note.GNU-stack,\"\",@progbits\n")
  set(reg ${CMAKE_CURRENT_BINARY_DIR}/${name}_bundle.cpp)
  fw_write_if_changed(${reg}
"#include \"engine/util/Embedded.h\"\nextern \"C\" const unsigned char fw_bundle_${name}_begin[];\nextern \"C\" const unsigned char fw_bundle_${name}_end[];\nnamespace {\nstruct Register {\n  Register() { engine::Embedded::addBundle(\"${name}\", fw_bundle_${name}_begin, static_cast<size_t>(fw_bundle_${name}_end - fw_bundle_${name}_begin)); }\n} registerBundle;\n}\n")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${out})
  add_library(fw_bundle_${name} OBJECT ${asm} ${reg})
  add_dependencies(fw_bundle_${name} fw_bundle_${name}_file)
  target_link_libraries(fw_bundle_${name} PUBLIC engine_util)
endfunction()
