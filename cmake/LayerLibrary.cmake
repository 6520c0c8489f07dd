# One library of a layered part (the engine, the core):
#
#   qh_layer_library(<name> DIRS <folders...> [DEPS <libs...>] [PRIVATE_DEPS <libs...>])
#
# A static library of every .cpp directly in the folders (relative to the calling CMakeLists.txt,
# which is also the include root), linking DEPS publicly and PRIVATE_DEPS privately. A layer with no
# sources yet is an INTERFACE library over its dependencies, so the layers above it link it already.
include_guard(GLOBAL)

function(qh_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  qh_strict_warnings(${name})
endfunction()
