# pallow_add_library(<name> [SOURCES files...] [PUBLIC libs...] [PRIVATE libs...])
# One library of the program's layers. Sources are listed, never globbed, so the list says which
# layer a file belongs to. A library with no sources yet is an INTERFACE library whose links and
# include folder pass through unchanged; the first source makes it STATIC with the same links.
function(pallow_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;PUBLIC;PRIVATE")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pallow_add_library(${name}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "pallow_add_library(${name}): a library without sources has no private links")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# The sources of a folder written as a list relative to it: pallow_sources(VAR a.cpp b.cpp).
function(pallow_sources var)
  set(result)
  foreach(file ${ARGN})
    list(APPEND result ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# pallow_play_needs(<targets...>): what playing needs besides the program (its plug-ins and the
# files it reads from the program folder). The target pallow_play builds exactly these and the
# program, never the tests, tools or benchmarks; scripts/run builds it.
function(pallow_play_needs)
  set_property(GLOBAL APPEND PROPERTY PALLOW_PLAY_TARGETS ${ARGN})
endfunction()
