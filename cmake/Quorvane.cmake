# qv_library(<target> <sources...> [LIBS <libs...>])
# One static library per subsystem folder.
function(qv_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(sources ${ARG_UNPARSED_ARGUMENTS})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder whose code has not come yet still gives a library to link.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${empty} "")
    list(APPEND ARG_UNPARSED_ARGUMENTS ${empty})
  endif()
  add_library(${target} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# qv_test(<target> <sources...> [LIBS <libs...>] [X11])
# A GoogleTest executable with the shared test main. Offscreen by default;
# X11 marks tests that need a real display (run under Xvfb by scripts/test).
function(qv_test target)
  cmake_parse_arguments(ARG "X11" "" "LIBS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QV_RUNTIME_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} qv_test_support GTest::gtest)
  add_dependencies(${target} qv_resources)
  if(ARG_X11)
    set(label x11)
    set(qpa xcb)
    # Tests on the one shared display take turns: focus and window order
    # are display-wide.
    set(lock RESOURCE_LOCK x11_display)
  else()
    set(label offscreen)
    set(qpa offscreen)
    set(lock)
  endif()
  # One variable only: gtest_discover_tests splits its PROPERTIES on ';', so
  # a second ENVIRONMENT entry would be lost. The sanitizers' options come
  # from the environment of the run (scripts/test).
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 120 ${lock}
               ENVIRONMENT "QT_QPA_PLATFORM=${qpa}"
  )
endfunction()
