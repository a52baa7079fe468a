# QV_LINT (clang only; scripts/test's clang build): clazy and clang-tidy read
# our code as it is compiled, and with QV_WERROR every finding fails the
# build. An exception is written where it is made: `// clazy:exclude=<check>`
# or `// NOLINT(<check>)` on the line, with the reason beside it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QV_LINT needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

# clazy's checks of levels 0 and 1: among them non-POD objects of static
# storage, three-argument connects to lambdas (no context object to end the
# connection), lambdas in connects holding references to locals, and the
# misuses of Qt's containers and strings it knows (detaching temporaries,
# range loops that detach, temporary regular expressions, QString::arg
# chains...).
find_file(QV_CLAZY_PLUGIN ClazyPlugin.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib REQUIRED)
set(QV_CLAZY_CHECKS level0,level1)
add_compile_options("SHELL:-Xclang -load -Xclang ${QV_CLAZY_PLUGIN}" "SHELL:-Xclang -add-plugin -Xclang clazy"
                    "SHELL:-Xclang -plugin-arg-clazy -Xclang ${QV_CLAZY_CHECKS}")

# A short list of clang-tidy's checks for faults a compiler lets through.
find_program(QV_CLANG_TIDY NAMES clang-tidy-14 clang-tidy REQUIRED)
set(qv_tidy_checks
    -*
    bugprone-copy-constructor-init
    bugprone-dangling-handle
    bugprone-infinite-loop
    bugprone-integer-division
    bugprone-move-forwarding-reference
    bugprone-parent-virtual-call
    bugprone-sizeof-expression
    bugprone-string-constructor
    bugprone-suspicious-semicolon
    bugprone-suspicious-string-compare
    bugprone-swapped-arguments
    bugprone-undelegated-constructor
    bugprone-unused-raii
    bugprone-unused-return-value
    bugprone-use-after-move
    bugprone-virtual-near-miss
    cppcoreguidelines-slicing
    misc-redundant-expression
    performance-for-range-copy
    performance-move-const-arg
    performance-unnecessary-copy-initialization)
list(JOIN qv_tidy_checks "," qv_tidy_checks)
set(CMAKE_CXX_CLANG_TIDY ${QV_CLANG_TIDY} --quiet --checks=${qv_tidy_checks} --warnings-as-errors=*
                         "--header-filter=^${PROJECT_SOURCE_DIR}/(src|tests|bench)/")

# For the folders of tests and benchmarks: GoogleTest's TEST macros and
# Google Benchmark's BENCHMARK register each case through an object of
# static storage of their own, which clazy's check is not about.
# (clazy takes its checks as one argument: the folder's copy of it is
# changed.)
function(qv_lint_allow_registration_statics)
  get_directory_property(options COMPILE_OPTIONS)
  list(TRANSFORM options REPLACE "-plugin-arg-clazy -Xclang ${QV_CLAZY_CHECKS}$"
                                 "-plugin-arg-clazy -Xclang ${QV_CLAZY_CHECKS},no-non-pod-global-static")
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
