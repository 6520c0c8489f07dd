# The engine's own Lua binding (module eng_luabinding), generated into the
# build tree and compiled into eng_lua; LuaEngine opens it on every new state.
include(${PROJECT_SOURCE_DIR}/cmake/ToluaBinding.cmake)
qh_tolua_binding(eng_lua
  NAME eng_luabinding
  PKG ${CMAKE_CURRENT_LIST_DIR}/eng_luabinding.pkg
  DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/eng_geometry.pkg
    ${CMAKE_CURRENT_LIST_DIR}/eng_scene.pkg
    ${CMAKE_CURRENT_LIST_DIR}/eng_actions.pkg
    ${CMAKE_CURRENT_LIST_DIR}/eng_ui.pkg
    ${CMAKE_CURRENT_LIST_DIR}/eng_services.pkg
  HOOKS ${CMAKE_CURRENT_LIST_DIR}/tolua_hooks.lua)
