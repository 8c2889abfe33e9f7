# cv_add_library(name deps...): a static library from every .cpp in the
# current folder (an empty placeholder source keeps a fresh folder building).
function(cv_add_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${_stub})
      file(WRITE ${_stub} "namespace { [[maybe_unused]] int cv_${name}_empty; }\n")
    endif()
    set(_srcs ${_stub})
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The generated demo game folder that every test that reads game data uses.
set(CV_TEST_GAME_DIR ${CMAKE_BINARY_DIR}/test-game)

# cv_link_front_end(target): links the dialog and editor libraries whole.
# Their exported signal handlers are found by name at run time (the
# interface description names them), so no call in the program pulls their
# object files in; the linker must keep every one of them.
function(cv_link_front_end target)
  target_link_libraries(${target} PRIVATE cv_dialogs cv_editor)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_cv_dialogs WHOLE_ARCHIVE)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_cv_editor WHOLE_ARCHIVE)
endfunction()

# cv_add_gui_test(target [NAME name] [DEPTHS d...] [ARGS a...]): registers a
# test program that needs a display, once per screen depth (16 and 24 when
# no DEPTHS are given), each run on its own virtual X server of 1280x1024
# pixels (tests/support/run-under-xvfb.sh, which uses xvfb-run). The tests
# are named NAME_xDEPTH (NAME defaults to the target); ARGS go to the
# program, for example a --gtest_filter for a depth of its own.
function(cv_add_gui_test target)
  cmake_parse_arguments(GUI "" "NAME" "DEPTHS;ARGS" ${ARGN})
  if(NOT GUI_NAME)
    set(GUI_NAME ${target})
  endif()
  if(NOT GUI_DEPTHS)
    set(GUI_DEPTHS 16 24)
  endif()
  foreach(_depth ${GUI_DEPTHS})
    add_test(NAME ${GUI_NAME}_x${_depth}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-under-xvfb.sh ${_depth}
                     $<TARGET_FILE:${target}> ${GUI_ARGS})
    set_tests_properties(${GUI_NAME}_x${_depth} PROPERTIES
             FIXTURES_REQUIRED gamedata
             ENVIRONMENT "CV_TEST_GAME_DIR=${CV_TEST_GAME_DIR};CV_TEST_DEPTH=${_depth}"
             TIMEOUT 300)
  endforeach()
endfunction()
