# Helpers for the test folders (tests/CMakeLists.txt includes this file).
#
# Every test carries labels saying what it needs, so part of the suite runs
# alone (ctest --preset release -L unit; -LE gl leaves out what renders):
#   unit      pure logic: no window, no GL, nothing read outside the test's own fixtures
#   gl        renders through an (offscreen) OpenGL context
#   content   reads the shipped content/ folder
#   app       runs a built program (the game, the content tool, the synthesiser)
#   layering  checks the include graph (scripts/check-layering)
include(GoogleTest)

set(IRONMARCH_TEST_LABELS unit gl content app layering)

function(_ironmarch_check_labels what)
  string(REPLACE ";" ", " known "${IRONMARCH_TEST_LABELS}")
  if(NOT ARGN)
    message(WARNING "${what}: no LABELS; give it one or more of: ${known} (cmake/Testing.cmake)")
  endif()
  foreach(label IN LISTS ARGN)
    if(NOT label IN_LIST IRONMARCH_TEST_LABELS)
      message(FATAL_ERROR "${what}: unknown test label '${label}'; the labels are: ${known}")
    endif()
  endforeach()
endfunction()

# ironmarch_add_test(<name> SOURCES <files...> LIBS <libraries...> LABELS <labels...>)
# One GoogleTest program; each of its cases becomes a CTest test with the
# labels. Libraries are linked whole, so self-registering components are present.
function(ironmarch_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  _ironmarch_check_labels(${name} ${ARG_LABELS})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  ironmarch_warnings(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  # The test programs set their environment themselves (test_main.cpp).
  target_compile_definitions(${name} PRIVATE
    IRONMARCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" IRONMARCH_BUILD_DIR="${PROJECT_BINARY_DIR}")
  ironmarch_link_whole(${name} ${ARG_LIBS})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
  # The discovered cases get their labels from a CTest script read after the
  # discovery's own (PROPERTIES of gtest_discover_tests splits a list of labels).
  set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${labels_script}"
    "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
endfunction()

# ironmarch_label_tests(<test>... LABELS <labels...>): the same for tests
# added with add_test.
function(ironmarch_label_tests)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  _ironmarch_check_labels("${ARG_UNPARSED_ARGUMENTS}" ${ARG_LABELS})
  set_tests_properties(${ARG_UNPARSED_ARGUMENTS} PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
