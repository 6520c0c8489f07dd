-- Hooks for tolua++5.1 (loaded with -L before the package is read), shared by
-- every binding the build generates.
--
-- LUA_FUNCTION: a parameter (or result, or field) of this type is a Lua
-- function on the Lua side and a handler reference, an int, on the C++ side
-- (see engine/lua/ToluaSupport.h). tolua++ handles it as a basic type; its
-- check, conversion and push are ours, named after tolua++'s own pattern
-- and renamed below once the glue is written.
_basic['LUA_FUNCTION'] = 'function'
_basic_ctype['function'] = 'int'

local renames = {
    { 'tolua_isfunction%(', 'eng::toluaIsFunction(' },
    { 'tolua_tofunction%(', 'eng::toluaToFunction(' },
    { 'tolua_pushfunction%(', 'eng::toluaPushFunction(' },
    -- A field getter handing out a field in place: the field's userdata keeps
    -- the object around it alive (see toluaPushMember).
    { 'tolua_pushusertype%(tolua_S,%(void%*%)&self%->', 'eng::toluaPushMember(tolua_S,(void*)&self->' },
}

-- Forms tolua++ would produce for arrays or fields of LUA_FUNCTION in tables;
-- nothing implements them.
local unsupported = {
    'tolua_isfunctionarray', 'tolua_tofieldfunction', 'tolua_pushfieldfunction',
}

local function fail(message)
    error('tolua_hooks.lua: ' .. message)
end

-- Integers: tolua++ reads every number as a double and casts it, which for
-- a value beyond the type's range or NaN is undefined. Each integer read goes
-- through eng::toluaToInteger (lua/ToluaSupport.h), which saturates. The forms
-- tolua++ writes: "((int)  tolua_tonumber(" for arguments and fields (the
-- type as written, typedefs resolved), "((Enum) (int)  tolua_tonumber(" for
-- enumerations and "tolua_index = (int)tolua_tonumber(" for array indices.
local integer_words = { signed = true, unsigned = true, char = true, short = true, int = true, long = true }
local float_types = { float = true, double = true, ['long double'] = true, lua_Number = true }

local function trimmed(ctype)
    return (string.gsub(string.gsub(ctype, '^%s+', ''), '%s+$', ''))
end

local function is_integer(ctype)
    local any = false
    for word in string.gmatch(ctype, '%S+') do
        if not integer_words[word] then return false end
        any = true
    end
    return any
end

local function saturate_integers(text)
    text = string.gsub(text, '%(%(([%w_:]+)%) %(int%)%s+tolua_tonumber%(',
                       '((%1) eng::toluaToInteger<int>(')
    text = string.gsub(text, '(tolua_index = )%(int%)tolua_tonumber%(', '%1eng::toluaToInteger<int>(')
    text = string.gsub(text, '%(%(([%w_ ]+)%)%s+tolua_tonumber%(', function(ctype)
        if is_integer(ctype) then
            return '(eng::toluaToInteger<' .. trimmed(ctype) .. '>('
        end
    end)
    -- Whatever still reads a number must be a floating-point one (an array
    -- of integers as an argument, for one, is read in a form not handled).
    for _, reader in ipairs({ 'tolua_tonumber', 'tolua_tofieldnumber' }) do
        for before in string.gmatch(text, '([^\n]-)' .. reader .. '%(') do
            local ctype = string.match(before, '%(([%w_ ]+)%)%s*$')
            if not ctype or not float_types[trimmed(ctype)] then
                fail('an integer read in a form the hooks do not know: ' .. before .. reader .. '(')
            end
        end
    end
    return text
end

-- Runs once all the glue is written, before tolua++ closes the output file:
-- the file is read back, edited and written again.
function post_output_hook(package)
    local path = flags and flags.o
    if not path then
        fail('the generated glue needs an output file (-o)')
    end
    if _OUTPUT and _OUTPUT.flush then _OUTPUT:flush() end
    io.output():flush()

    local input = assert(io.open(path, 'rb'))
    local text = input:read('*a')
    input:close()

    for _, name in ipairs(unsupported) do
        if string.find(text, name, 1, true) then
            fail('LUA_FUNCTION is not supported in this position (' .. name .. ')')
        end
    end
    for _, rename in ipairs(renames) do
        text = string.gsub(text, rename[1], rename[2])
    end
    text = saturate_integers(text)
    -- The support header comes right after tolua++'s own, ahead of the
    -- package's includes, so LUA_FUNCTION is known wherever they use it.
    local count
    text, count = string.gsub(text, '#include "tolua%+%+%.h"\n',
                              '#include "tolua++.h"\n#include "lua/ToluaSupport.h"\n', 1)
    if count ~= 1 then
        fail('no #include "tolua++.h" in the generated glue')
    end

    local output = assert(io.open(path, 'wb'))
    output:write(text)
    output:close()
end
