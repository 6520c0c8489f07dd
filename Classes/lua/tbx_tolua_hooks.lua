-- Hooks for tolua++5.1 when it generates tbx_luabinding: the engine's hooks (LUA_FUNCTION), and
-- the core's own additions to the generated glue.
--
-- Glong: a signed 64-bit number (lua/LuaNumbers.h). tolua++ handles it as a basic type; its check,
-- conversion and push are ours, renamed below from tolua++'s pattern once the glue is written.
--
-- Lists: the generated operator[] of every bound std::vector indexes without a check; a check that
-- raises a Lua error for an index outside the list goes in right after the index is read (a read
-- the engine's hooks make saturate), before anything with a destructor is made (the error leaves
-- through longjmp). The .pkg names that parameter `listIndex`, which nothing else uses.

local here = string.match(debug.getinfo(1, 'S').source, '^@(.*)/[^/]*$') or '.'
dofile(here .. '/../../engine/lua/tolua_hooks.lua')

_basic['Glong'] = 'glong'
_basic_ctype['glong'] = 'Glong'

local renames = {
    { 'tolua_isglong%(', 'tbx::toluaIsGlong(' },
    { 'tolua_toglong%(', 'tbx::toluaToGlong(' },
    { 'tolua_pushglong%(', 'tbx::toluaPushGlong(' },
}

-- Forms for arrays or table fields of Glong; nothing implements them.
local unsupported = { 'tolua_isglongarray', 'tolua_tofieldglong', 'tolua_pushfieldglong' }

local function fail(message)
    error('tbx_tolua_hooks.lua: ' .. message)
end

local engine_post_output_hook = post_output_hook

function post_output_hook(package)
    engine_post_output_hook(package)

    local path = flags.o
    local input = assert(io.open(path, 'rb'))
    local text = input:read('*a')
    input:close()

    for _, name in ipairs(unsupported) do
        if string.find(text, name, 1, true) then
            fail('Glong is not supported in this position (' .. name .. ')')
        end
    end
    for _, rename in ipairs(renames) do
        text = string.gsub(text, rename[1], rename[2])
    end

    local checks
    text, checks = string.gsub(text,
        '(\n( *)int listIndex = %(eng::toluaToInteger<int>%(tolua_S,2,0%)%);)',
        '%1\n%2tbx::checkListIndex(tolua_S,self,listIndex);')
    if checks == 0 then
        fail('no list index in the generated glue; the lists lost their range check')
    end

    local output = assert(io.open(path, 'wb'))
    output:write(text)
    output:close()
end
