# Small helpers so each folder's CMakeLists stays a few lines long.

# orvanta_sources(<out-var> <dir>...): every .cpp/.c under the given directories (non-recursive),
# re-globbed when files are added so a new unit needs no CMake edit.
function(orvanta_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# orvanta_library(<name> DIRS <dir>... [PUBLIC_INCLUDE <dir>...] [DEPS <target>...] [PRIVATE_DEPS <target>...])
# A static library made of the sources in DIRS; an INTERFACE target while DIRS hold no sources yet.
function(orvanta_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_INCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  orvanta_sources(srcs ${ARG_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_PUBLIC_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orvanta_sanitizer_support(<target>): in the sanitizer build, shared objects are never
# unloaded so that leak reports from GL drivers keep their library names (see
# keep_libraries_loaded.c and tests/lsan_drivers.supp).
function(orvanta_sanitizer_support target)
  if(ORVANTA_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/keep_libraries_loaded.c)
  endif()
endfunction()

# orvanta_test(<name> SOURCES <file>... LIBS <target>... [LABELS <label>...] [ENV <VAR=value>...]
#              [SERIAL])
# One GoogleTest executable per area; its cases are registered with CTest one by one. SERIAL
# cases run alone: tests that open windows on the shared test display would otherwise take each
# other's focus, which the game treats as going to the background.
function(orvanta_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  orvanta_sanitizer_support(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORVANTA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ORVANTA_ASSET_DIR="${ORVANTA_ASSET_DIR}")
  set(props)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# orvanta_bench(<name> SOURCES <file>... LIBS <target>...)
function(orvanta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Every benchmark counts heap allocations (tests/support/heap_counter/heap_counter.h).
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} support_heap_counter benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE ORVANTA_ASSET_DIR="${ORVANTA_ASSET_DIR}")
endfunction()

# orvanta_add_subdirectories([EXCLUDE <name>...]): adds every immediate subdirectory of the
# current source dir that has a CMakeLists.txt, but for the excluded names.
function(orvanta_add_subdirectories)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(childName ${child} NAME)
    if(childName IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# orvanta_pack_readers_depend_on_pack(): every executable that reads the asset pack depends on
# the pack's target, so building one binary alone (orvanta-cli, a test) also draws the pack it
# opens. A binary reads the pack when it links the game (whose level set-up opens the in-level
# layout and the sheets) or is told the pack's folder (ORVANTA_ASSET_DIR). Call it once, after
# every folder has declared its targets.
function(__orvanta_links_game target out)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "orvanta_game")
      set(found TRUE)
      break()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(__orvanta_targets_below dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(children DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(child IN LISTS children)
    __orvanta_targets_below(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(orvanta_pack_readers_depend_on_pack)
  if(NOT TARGET assets)
    return()
  endif()
  __orvanta_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(readers)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    __orvanta_links_game(${target} links_game)
    if(links_game OR definitions MATCHES "ORVANTA_ASSET_DIR")
      add_dependencies(${target} assets)
      list(APPEND readers ${target})
    endif()
  endforeach()
  # The build graph itself is the proof: building a reader alone runs the generator.
  if(ORVANTA_TESTS AND CMAKE_GENERATOR STREQUAL "Ninja")
    add_test(NAME asset_pack_built_for_every_reader
      COMMAND ${CMAKE_COMMAND} -DNINJA=${CMAKE_MAKE_PROGRAM} -DBUILD_DIR=${CMAKE_BINARY_DIR}
              "-DREADERS=${readers}" -DMUST_READ=orvanta-cli\;orvanta
              -P ${PROJECT_SOURCE_DIR}/cmake/check_pack_readers.cmake)
  endif()
endfunction()
