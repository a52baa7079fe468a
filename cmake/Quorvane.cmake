# The build's functions: one line per source folder makes its library
# (qv_folder), one line per test folder makes its tests (qv_tests), one line
# per fuzz folder its fuzz targets (qv_fuzz).

# qv_folder(<folder> [PLAIN] [DEPS <libs...>])
# The library of the source folder src/<folder>: every .cpp and .h directly
# in it (its subfolders are libraries of their own; a main.cpp belongs to an
# executable), named qv_ + the folder with "/" turned into "_"
# (gallery/list gives qv_gallery_list). DEPS are the libraries its code
# calls. A library of ours named there must come from an earlier line, so
# the order of the lines is the order of the graph and no cycle can be
# declared; the link checks (qv_link_checks) prove the code keeps to it.
# PLAIN marks windowless code: neither the library nor anything it links
# may bring in Qt Widgets (qv_plain_checks).
function(qv_folder folder)
  cmake_parse_arguments(ARG "PLAIN" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  set(target qv_${name})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^qv_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${target} uses ${dep}, which is not made by an earlier line: "
                          "a library may use only the libraries below it in the graph")
    endif()
  endforeach()
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_FOLDER_LIBRARIES ${target})
  if(ARG_PLAIN)
    set_property(GLOBAL APPEND PROPERTY QV_PLAIN_LIBRARIES ${target})
  endif()
endfunction()

# qv_write_graph()
# The graph as declared, our libraries only, for the document's check
# (cmake/CheckGraph.cmake): build-*/library-graph.txt, one line
# "qv_x:qv_a,qv_b" per folder library, in the order of the lines.
function(qv_write_graph)
  get_property(libraries GLOBAL PROPERTY QV_FOLDER_LIBRARIES)
  set(text)
  foreach(library ${libraries})
    get_target_property(deps ${library} LINK_LIBRARIES)
    list(FILTER deps INCLUDE REGEX "^qv_")
    string(REPLACE ";" "," deps "${deps}")
    string(APPEND text "${library}:${deps}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/library-graph.txt "${text}")
endfunction()

# qv_linked_targets(<target> <out_var>)
# The targets that <target> links directly (its own and its interface's
# libraries), generator expressions searched for the target names they
# hold.
function(qv_linked_targets target out_var)
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND links ${value})
    endif()
  endforeach()
  set(found)
  foreach(link ${links})
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z0-9_]+)?" names "${link}")
    foreach(name ${names})
      if(TARGET ${name} AND NOT name IN_LIST found)
        list(APPEND found ${name})
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# qv_link_chain(<target> <wanted> <out_var>)
# The chain by which <target> links <wanted>, directly or through what it
# links ("qv_a -> qv_b -> Qt6::Widgets"), into <out_var>; empty when it does
# not. Generator expressions are searched for the target names they hold.
function(qv_link_chain target wanted out_var)
  set(seen ${target})
  set(queue "${target}|${target}")
  while(queue)
    list(POP_FRONT queue entry)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 current)
    list(GET parts 1 chain)
    qv_linked_targets(${current} linked)
    foreach(name ${linked})
      if(name IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${name})
      if(name STREQUAL wanted)
        set(${out_var} "${chain} -> ${name}" PARENT_SCOPE)
        return()
      endif()
      list(APPEND queue "${name}|${chain} -> ${name}")
    endforeach()
  endwhile()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

# qv_plain_checks()
# Every library marked PLAIN links without Qt Widgets: configuring fails,
# naming the chain, when Qt6::Widgets is among what it links, directly or
# through another library. With the link checks, which prove that the code
# needs nothing but what it declares, this proves that the windowless code
# links without Qt Widgets.
function(qv_plain_checks)
  get_property(libraries GLOBAL PROPERTY QV_PLAIN_LIBRARIES)
  foreach(library ${libraries})
    qv_link_chain(${library} Qt6::Widgets chain)
    if(chain)
      message(FATAL_ERROR "${library} is plain code (PLAIN) but links Qt Widgets: ${chain}")
    endif()
  endforeach()
endfunction()

# qv_link_checks()
# For every folder library, an executable made of the whole library (every
# object, used or not) and what the library declares it uses. Code calling a
# library it does not declare, such as one above it (a cycle in the making),
# leaves an undefined symbol and fails the build. The executables are never
# run.
function(qv_link_checks)
  get_property(libraries GLOBAL PROPERTY QV_FOLDER_LIBRARIES)
  foreach(library ${libraries})
    add_executable(${library}_linkcheck ${PROJECT_SOURCE_DIR}/cmake/LinkCheckMain.cpp)
    target_link_libraries(${library}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_linkcheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  endforeach()
endfunction()

# qv_test(<target> <sources...> [LIBS <libs...>] [X11] [PLAIN] [SHELL] [THREADS <suites...>])
# A GoogleTest executable with the shared test main. Offscreen by default;
# X11 marks tests that need a real display (run under Xvfb by scripts/test,
# each test on a display of its own).
# PLAIN marks the tests of windowless code: they link the windowless test
# main and support (qv_test_support_plain, a QGuiApplication) and what LIBS
# names, and configuring fails, naming the chain, when Qt6::Widgets is among
# what the executable links, so the windowless code is tested as it is
# linked: alone, without Qt Widgets.
# SHELL marks the tests that link the whole program: they link the test
# main that puts the shell in place as the program's main does, before any
# test (qv_test_shell).
# THREADS names the test suites that run threads of ours (workers, the
# hand-over to the user-interface thread): their tests get the label
# "threads" beside the other, and the executable is built by the target
# qv_thread_tests, which the ThreadSanitizer build (QV_TSAN) builds alone.
function(qv_test target)
  cmake_parse_arguments(ARG "X11;PLAIN;SHELL" "" "LIBS;THREADS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_PLAIN)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} qv_test_support_plain GTest::gtest)
    qv_link_chain(${target} Qt6::Widgets chain)
    if(chain)
      message(FATAL_ERROR "${target} tests windowless code (PLAIN) but links Qt Widgets: ${chain}")
    endif()
  elseif(ARG_SHELL)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} qv_test_shell GTest::gtest)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} qv_test_support GTest::gtest)
  endif()
  add_dependencies(${target} qv_resources)
  if(ARG_X11)
    # Each X test states the window-manager world it runs in.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/XWorldCheck.cpp)
    set(label x11)
    set(qpa xcb)
    # Each test has a display of its own while it runs, focus and window
    # order being display-wide: one of those scripts/test starts, given by
    # CTest from the resource file; without one the test programs take
    # turns on the one display (tests/support/DisplayTurn.h).
    set(lock RESOURCE_GROUPS display:1)
    # The wait for the display's turn (up to 900 s) is outside the test's
    # own 120 s, which the test main keeps.
    set(timeout 1050)
    set(run_args --qv-run-seconds=120)
  else()
    set(label offscreen)
    set(qpa offscreen)
    set(lock)
    set(timeout 120)
    set(run_args)
  endif()
  if(QV_SANITIZE)
    # LeakSanitizer's own tracer sometimes crashes at a program's end: a
    # run that failed only so, every test in it passed, is run once more
    # (tests/support/run_test.sh; the test of the rule is TestLauncher.*).
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/support/run_test.sh)
  endif()
  # One variable only: gtest_discover_tests splits its PROPERTIES on ';', so
  # a second ENVIRONMENT entry would be lost. The sanitizers' options come
  # from the environment of the run (scripts/test).
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_TIMEOUT 60
    EXTRA_ARGS ${run_args}
    PROPERTIES LABELS ${label} TIMEOUT ${timeout} ${lock}
               ENVIRONMENT "QT_QPA_PLATFORM=${qpa}"
  )
  if(ARG_THREADS)
    # Discovery gives one label only (its properties are split on ';'), so
    # a file CTest reads after the discovered tests labels the threaded
    # suites' tests, parameterised and typed ones included.
    string(REPLACE ";" "|" suites "${ARG_THREADS}")
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_threads.cmake)
    file(WRITE ${file}
         "foreach(test IN LISTS ${target}_TESTS)\n"
         "  if(test MATCHES \"^([^/.]*/)?(${suites})(/[0-9]+)?[.]\")\n"
         "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${label};threads\")\n"
         "  endif()\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
    add_dependencies(qv_thread_tests ${target})
  endif()
endfunction()

# qv_suites_in(<files> <suites> <out_var>)
# Those of <suites> that some of <files> define (TEST, TEST_F, TEST_P or
# TYPED_TEST lines).
function(qv_suites_in files suites out_var)
  set(found)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    foreach(suite ${suites})
      foreach(line ${lines})
        if(line MATCHES "^[A-Z_]+\\(${suite},")
          list(APPEND found ${suite})
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# qv_tests(<folder> [PLAIN] [SHELL] [LIBS <libs...>] [THREADS <suites...>])
# The tests of tests/<folder>: its *_test.cpp files make test_<name>
# (offscreen), its *_x11test.cpp files test_<name>_x11 (under Xvfb), <name>
# being the folder with "/" turned into "_". They link the folder's own
# library qv_<name> (and so only what it depends on) unless LIBS says
# otherwise. PLAIN: the tests of windowless code, linked without Qt Widgets
# (see qv_test). SHELL marks the folders whose tests link the shell
# (qv_shell), with the test main that puts it in place (see qv_test):
# configuring fails, naming the chain, when the tests of a folder without it
# link the shell, so a window is tested without the shell behind it. THREADS names the folder's test suites that run threads (see
# qv_test); each must be defined in one of its files.
function(qv_tests folder)
  cmake_parse_arguments(ARG "PLAIN;SHELL" "" "LIBS;THREADS" ${ARGN})
  set(plain)
  if(ARG_PLAIN)
    set(plain PLAIN)
  endif()
  set(shell)
  if(ARG_SHELL)
    set(shell SHELL)
  endif()
  string(REPLACE "/" "_" name ${folder})
  if(NOT ARG_LIBS)
    set(ARG_LIBS qv_${name})
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/tests/${folder})
  file(GLOB offscreen CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB x11 CONFIGURE_DEPENDS ${dir}/*_x11test.cpp)
  qv_suites_in("${offscreen}" "${ARG_THREADS}" offscreen_threads)
  qv_suites_in("${x11}" "${ARG_THREADS}" x11_threads)
  foreach(suite ${ARG_THREADS})
    if(NOT suite IN_LIST offscreen_threads AND NOT suite IN_LIST x11_threads)
      message(FATAL_ERROR "qv_tests(${folder}): no test suite ${suite} in tests/${folder}")
    endif()
  endforeach()
  if(offscreen)
    qv_test(test_${name} ${offscreen} LIBS ${ARG_LIBS} ${plain} ${shell} THREADS ${offscreen_threads})
  endif()
  if(x11)
    qv_test(test_${name}_x11 ${x11} LIBS ${ARG_LIBS} X11 ${plain} ${shell} THREADS ${x11_threads})
  endif()
  if(NOT ARG_SHELL AND TARGET qv_shell)
    foreach(target test_${name} test_${name}_x11)
      if(TARGET ${target})
        qv_link_chain(${target} qv_shell chain)
        if(chain)
          message(FATAL_ERROR "${target} links the shell, which tests/${folder} is not marked to (SHELL): ${chain}")
        endif()
      endif()
    endforeach()
  endif()
endfunction()

# qv_fuzz(<folder>)
# The fuzz targets of fuzz/<folder>: each <name>_fuzz.cpp makes fuzz_<name>
# in build-*/fuzz/, linked with libFuzzer's main, the shared support and the
# folder's library qv_<folder>. Each target
# and its dictionary fuzz/<folder>/<name>.dict (when there is one) are
# listed in build-*/fuzz/targets.txt, which scripts/fuzz reads.
function(qv_fuzz folder)
  string(REPLACE "/" "_" name ${folder})
  set(dir ${PROJECT_SOURCE_DIR}/fuzz/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  if(NOT sources)
    message(FATAL_ERROR "fuzz/${folder} has no *_fuzz.cpp")
  endif()
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" short ${stem})
    set(target fuzz_${short})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE qv_fuzz_support qv_${name})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(qv_fuzz_targets ${target})
    set(dict ${dir}/${short}.dict)
    if(NOT EXISTS ${dict})
      set(dict "")
    endif()
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${target}\t${dict}\n")
  endforeach()
endfunction()

# qv_imported_closure(<target> <out_var>)
# The imported targets (Qt's modules, GoogleTest, Google Benchmark...) that
# <target> links, directly or through what it links, sorted.
function(qv_imported_closure target out_var)
  set(seen ${target})
  set(queue ${target})
  set(found)
  while(queue)
    list(POP_FRONT queue current)
    qv_linked_targets(${current} linked)
    foreach(name ${linked})
      if(name IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${name})
      list(APPEND queue ${name})
      get_target_property(imported ${name} IMPORTED)
      if(imported)
        list(APPEND found ${name})
      endif()
    endforeach()
  endwhile()
  list(SORT found)
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# qv_precompile_headers()
# Precompiled headers for every target of the folder that called it (its
# last line): the Qt, standard, GoogleTest and Google Benchmark headers that
# our files include most, as far as the target links them (a plain library
# never sees a Widgets header). A precompiled header must be built with the
# flags and definitions of the files that use it, and Qt's modules and
# GoogleTest bring definitions of their own (QT_WIDGETS_LIB,
# QT_TESTCASE_SOURCEDIR...): the targets of the folder that link the same
# imported targets with the same options share one, made by a small object
# library of its own (qv_pch_<folder>_<n>) that links just those, and each
# target reuses it (REUSE_FROM); targets whose kind has fewer than three
# files between them (a benchmark, a helper program) go without. A mismatch cannot pass unseen: gcc refuses
# a stale header under -Winvalid-pch and -Werror, clang refuses it outright.
# QV_PCH=OFF builds without them (a check that each file includes what it
# uses).
function(qv_precompile_headers)
  if(NOT QV_PCH)
    return()
  endif()
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${folder}")
  set(keys)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|SHARED_LIBRARY)$")
      continue()
    endif()
    qv_imported_closure(${target} imported)
    set(headers)
    if("Qt6::Core" IN_LIST imported)
      list(APPEND headers <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
           <QLocale> <QObject> <QRegularExpression> <QSet> <QStandardPaths> <QString> <QStringList> <QTemporaryDir>
           <QThread> <QTimer> <QUrl>)
    endif()
    if("Qt6::Gui" IN_LIST imported)
      list(APPEND headers <QColor> <QFontMetrics> <QGuiApplication> <QImage> <QImageReader> <QKeyEvent> <QPainter>
           <QScreen>)
    endif()
    if("Qt6::Widgets" IN_LIST imported)
      list(APPEND headers <QApplication> <QCheckBox> <QComboBox> <QHeaderView> <QLabel> <QLineEdit> <QMenuBar>
           <QProgressBar> <QPushButton> <QSlider> <QToolButton> <QTreeWidget> <QWidget>)
    endif()
    if("Qt6::Test" IN_LIST imported)
      list(APPEND headers <QTest>)
    endif()
    if("GTest::gtest" IN_LIST imported)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if("benchmark::benchmark" IN_LIST imported)
      list(APPEND headers <benchmark/benchmark.h>)
    endif()
    if(NOT headers)
      continue()
    endif()
    list(APPEND headers <algorithm> <atomic> <functional> <memory> <optional> <string> <vector>)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    get_target_property(options ${target} COMPILE_OPTIONS)
    string(MD5 key "${imported}|${definitions}|${options}")
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(imported_${key} "${imported}")
      set(headers_${key} "${headers}")
      set(definitions_${key} "${definitions}")
      set(options_${key} "${options}")
      set(users_${key})
      set(files_${key} 0)
    endif()
    list(APPEND users_${key} ${target})
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    math(EXPR files_${key} "${files_${key}} + ${count}")
  endforeach()
  set(n 0)
  foreach(key ${keys})
    # A header made for fewer files would cost more than it saves.
    if(files_${key} LESS 3)
      continue()
    endif()
    math(EXPR n "${n} + 1")
    set(donor qv_pch_${folder}_${n})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${donor}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers' own target (cmake/Quorvane.cmake).\n")
    add_library(${donor} OBJECT ${source})
    target_link_libraries(${donor} PRIVATE ${imported_${key}})
    if(definitions_${key})
      target_compile_definitions(${donor} PRIVATE ${definitions_${key}})
    endif()
    if(options_${key})
      target_compile_options(${donor} PRIVATE ${options_${key}})
    endif()
    # ccache caches what uses a clang precompiled header only when the header
    # holds no time stamps.
    target_compile_options(${donor} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${donor} PRIVATE ${headers_${key}})
    foreach(target ${users_${key}})
      target_precompile_headers(${target} REUSE_FROM ${donor})
    endforeach()
  endforeach()
endfunction()
