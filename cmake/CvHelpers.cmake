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
