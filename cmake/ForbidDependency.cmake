# orvanta_forbid_dependency(NAME <name> LINK_PATTERN <regex> INCLUDE_PATTERN <regex>
#                           TARGETS <target>... [HEADERS <file>...])
# Keeps a third-party library out of the named targets, and fails the configure or the build
# with the path by which it came in:
# - at the end of the configure step, when a library whose name matches LINK_PATTERN is in a
#   target's link closure, or an include directory of the closure matches INCLUDE_PATTERN
#   (paths inside the source tree are matched from the source tree down);
# - at build time, when a source of a target or one of HEADERS includes a header whose name
#   matches INCLUDE_PATTERN (re-checked whenever one of those files changes).
function(orvanta_forbid_dependency)
  cmake_parse_arguments(ARG "" "NAME;LINK_PATTERN;INCLUDE_PATTERN" "TARGETS;HEADERS" ${ARGN})
  # A deferred call evaluates its arguments when it runs: bake the values in now.
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [==[${CMAKE_SOURCE_DIR}]==] CALL _orvanta_check_closure
      [==[${ARG_NAME}]==] [==[${ARG_LINK_PATTERN}]==] [==[${ARG_INCLUDE_PATTERN}]==] ${ARG_TARGETS})")

  foreach(target IN LISTS ARG_TARGETS)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files ${ARG_HEADERS})
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      list(APPEND files ${source})
    endforeach()
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_no_${ARG_NAME}.files)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_no_${ARG_NAME}.stamp)
    file(WRITE ${list_file} "${files}")
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DPATTERN=${ARG_INCLUDE_PATTERN}
              -DWHAT=${target} -DNAME=${ARG_NAME} -DSTAMP=${stamp}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_includes.cmake
      DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_includes.cmake
      COMMENT "Checking that ${target} includes no ${ARG_NAME} header" VERBATIM)
    add_custom_target(${target}_no_${ARG_NAME} DEPENDS ${stamp})
    add_dependencies(${target} ${target}_no_${ARG_NAME})
  endforeach()
endfunction()

function(_orvanta_check_closure name link_pattern include_pattern)
  foreach(root IN LISTS ARGN)
    set(queue ${root})
    set(seen)
    set(via_${root} ${root})
    while(queue)
      list(POP_FRONT queue target)
      if(target IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${target})
      set(props INTERFACE_LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES
                INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES INCLUDE_DIRECTORIES)
      endif()
      foreach(prop IN LISTS props)
        get_target_property(values ${target} ${prop})
        if(NOT values)
          continue()
        endif()
        foreach(value IN LISTS values)
          # $<LINK_ONLY:x> and other wrappers: look at what they wrap.
          string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" value "${value}")
          if(value MATCHES "^::@")  # directory markers of links made from another folder
            continue()
          endif()
          if(prop MATCHES "LINK_LIBRARIES")
            if(value MATCHES "${link_pattern}")
              message(FATAL_ERROR
                "${root} must not depend on ${name}, but links ${value} (via ${via_${target}})")
            endif()
            if(TARGET ${value} AND NOT value IN_LIST seen)
              list(APPEND queue ${value})
              set(via_${value} "${via_${target}} -> ${value}")
            endif()
          else()
            string(REPLACE "${CMAKE_SOURCE_DIR}/" "" relative "${value}")
            if(relative MATCHES "${include_pattern}")
              message(FATAL_ERROR
                "${root} must not see ${name}'s headers, but includes ${value} (via ${via_${target}})")
            endif()
          endif()
        endforeach()
      endforeach()
    endwhile()
  endforeach()
endfunction()
