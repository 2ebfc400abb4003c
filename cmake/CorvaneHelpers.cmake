# Shared build settings: warnings, sanitizers and the small helpers every directory uses.

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE -Wall -Wextra -Wpedantic)
if(CORVANE_WERROR)
  target_compile_options(corvane_options INTERFACE -Werror)
endif()
if(CORVANE_SANITIZE)
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(corvane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(CORVANE_FUZZ)
  # Coverage instrumentation for the code under fuzzing; the fuzz targets add the driver.
  target_compile_options(corvane_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()

# add_subdirectory for every child folder that holds sources of kind PATTERN (e.g. tst_*.cpp).
# Such a folder must have a CMakeLists.txt: a forgotten one stops the configuration instead of
# silently dropping its sources. Folders without such sources (fixtures, support) are left alone.
function(corvane_add_source_folders pattern)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    file(GLOB sources ${dir}/${pattern})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${child})
    elseif(sources)
      message(FATAL_ERROR "${dir} holds ${pattern} but no CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# corvane_add_library(NAME [DIRS dir...] [DEPS target...])
# Collects every .cpp of the given directories (relative to the current one; default ".").
function(corvane_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
  # Only libraries with QObject classes need moc. Keeping it off elsewhere keeps per-build-folder
  # include paths off the command line, so the compiler cache is shared between build folders.
  set(needs_moc OFF)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      file(STRINGS ${source} hits REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(hits)
        set(needs_moc ON)
        break()
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC ${needs_moc})

  # Most sources are small and spend their time parsing the same heavy headers: compile them in
  # batches. A file with file-local names (anonymous namespace, static functions, using-directives)
  # is compiled on its own, so that no two such files meet in one batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${CORVANE_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 12)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} local_names REGEX "^namespace {|^static |^using namespace|^#define" LIMIT_COUNT 1)
      if(local_names)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# corvane_add_tests(LABEL label LIBS target...)
# Every tst_*.cpp of the current directory becomes one Qt Test executable and one CTest test.
function(corvane_add_tests)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "LIBS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE corvane_options Qt6::Test ${ARG_LIBS})
    # The shared test support: #include "support/..." from every test.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE CORVANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
                                               CORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  endforeach()
endfunction()
