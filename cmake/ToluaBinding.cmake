# Lua bindings generated with tolua++ into the build tree (never committed).
#
#   qh_tolua_binding(<target> NAME <module> PKG <main .pkg>
#                    [DEPENDS <other .pkg files>...] [HOOKS <hooks .lua>])
#
# Runs `tolua++5.1 -n <module> -L <hooks> -o <module>.cpp <main .pkg>` in the
# main package's folder (so $pfile names are relative to it), compiles the glue
# into <target> with warnings off, and generates again when the package, one of
# the DEPENDS files or the hooks change. The hooks default to the engine's
# (engine/lua/tolua_hooks.lua: LUA_FUNCTION arguments, integer reads that
# saturate, post-processing).
#
# The glue defines `int tolua_<module>_open(lua_State*)` and
# `luaopen_<module>`; open it with LuaEngine::openModule. It includes
# "lua/ToluaSupport.h", so <target> must see the engine's headers and link
# eng_lua (through `engine`). The engine's own types are bound under their plain
# names (Node, Layer, Scene...): a package that names them as bases or
# arguments adds `$using namespace eng;`.
#
# tolua++ exits with 0 even when it fails, so the generation goes through this
# file in script mode: it runs tolua++ into a temporary file, checks the
# messages and the result, and only then replaces the previous glue.

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QH_TOLUA_OUT)
  set(tmp "${QH_TOLUA_OUT}.tmp")
  file(REMOVE "${tmp}")
  execute_process(
    COMMAND "${QH_TOLUA}" -n "${QH_TOLUA_NAME}" -L "${QH_TOLUA_HOOKS}" -o "${tmp}" "${QH_TOLUA_PKG}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(messages "${out}${err}")
  set(failure "")
  if(NOT rc EQUAL 0)
    set(failure "tolua++ exited with ${rc}")
  elseif(messages MATCHES "tolua internal error|tolua error|\\*\\*\\*curr code for error")
    set(failure "tolua++ reported an error")
  elseif(NOT EXISTS "${tmp}")
    set(failure "tolua++ wrote nothing")
  else()
    file(READ "${tmp}" glue)
    string(FIND "${glue}" "luaopen_${QH_TOLUA_NAME}" open_at)
    string(FIND "${glue}" "lua/ToluaSupport.h" support_at)
    if(open_at EQUAL -1)
      set(failure "the glue is incomplete (no luaopen_${QH_TOLUA_NAME})")
    elseif(support_at EQUAL -1)
      set(failure "the hooks did not run on the glue")
    endif()
  endif()
  if(failure)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Lua binding ${QH_TOLUA_NAME} from ${QH_TOLUA_PKG}: ${failure}\n${messages}")
  endif()
  if(messages)
    message("${messages}")
  endif()
  file(RENAME "${tmp}" "${QH_TOLUA_OUT}")
  return()
endif()

include_guard(GLOBAL)

function(qh_tolua_binding target)
  # Found from this file, wherever the function is called.
  set(driver "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  get_filename_component(default_hooks
    "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../engine/lua/tolua_hooks.lua" ABSOLUTE)
  cmake_parse_arguments(ARG "" "NAME;PKG;HOOKS" "DEPENDS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_PKG)
    message(FATAL_ERROR "qh_tolua_binding(${target}): NAME and PKG are required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qh_tolua_binding(${target}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_HOOKS)
    set(ARG_HOOKS "${default_hooks}")
  endif()

  get_filename_component(pkg "${ARG_PKG}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(hooks "${ARG_HOOKS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(pkg_dir "${pkg}" DIRECTORY)
  set(depends)
  foreach(dep IN LISTS ARG_DEPENDS)
    get_filename_component(dep "${dep}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND depends "${dep}")
  endforeach()

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/tolua")
  set(out "${out_dir}/${ARG_NAME}.cpp")
  file(MAKE_DIRECTORY "${out_dir}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}"
      "-DQH_TOLUA=${TOLUA_EXECUTABLE}"
      "-DQH_TOLUA_NAME=${ARG_NAME}"
      "-DQH_TOLUA_HOOKS=${hooks}"
      "-DQH_TOLUA_PKG=${pkg}"
      "-DQH_TOLUA_OUT=${out}"
      -P "${driver}"
    WORKING_DIRECTORY "${pkg_dir}"
    DEPENDS "${pkg}" ${depends} "${hooks}" "${driver}" "${TOLUA_EXECUTABLE}"
    COMMENT "Generating the Lua binding ${ARG_NAME}"
    VERBATIM)

  target_sources(${target} PRIVATE "${out}")
  # Generated glue is not ours to keep warning-free; it stays out of linting.
  set_source_files_properties("${out}" TARGET_DIRECTORY ${target}
    PROPERTIES GENERATED TRUE COMPILE_OPTIONS "-w" SKIP_LINTING TRUE)
endfunction()
