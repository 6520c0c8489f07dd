-- Gold, the demo's script machine: five reels of three rows on the machine's server, built from the
-- core's module alone. slots.loadSlot() requires this chunk and calls open with the machine's
-- record. The machine shows its history's last board, spins at the bet of the shared bet index,
-- shows the balance and the win the server answers, and goes back to the machine list.
local gold = {}

local REELS = 5
local ROWS = 3
local REEL_SIZE = Size(150, 390)
local SPIN_UP = 32 -- a touch that ends inside the button

-- The JSON value that follows "key": in `text` (an array or an object), or nil.
local function valueOf(text, key)
    local at = text:find('"' .. key .. '"%s*:%s*[%[{]')
    if not at then return nil end
    local open = text:find('[%[{]', at)
    local depth, inText, i = 0, false, open
    while i <= #text do
        local c = text:sub(i, i)
        if inText then
            if c == '\\' then i = i + 1 elseif c == '"' then inText = false end
        elseif c == '"' then
            inText = true
        elseif c == '[' or c == '{' then
            depth = depth + 1
        elseif c == ']' or c == '}' then
            depth = depth - 1
            if depth == 0 then return text:sub(open, i) end
        end
        i = i + 1
    end
    return nil
end

-- The whole number that follows "key": in `text`, or nil.
local function numberOf(text, key)
    local digits = text:match('"' .. key .. '"%s*:%s*(%-?%d+)')
    return digits and tonumber(digits) or nil
end

-- The address of one of the machine's requests, as the core forms a machine's.
local function address(info, word, query)
    local dc = DataCenter:getInstance()
    return string.format("%s/app/%s.%s%suid=%s&token=%s&device=%d", info.gameUrl, info.name, word, query,
        dc.playerId, dc.token, createCTypeForLua:getDeviceCode())
end

-- The records of an answer's `key` list ("data" or "history").
local function records(text, key)
    local list = valueOf(text, key)
    if not list then return nil end
    return createCTypeForLua:makeVector2('{"root":' .. list .. '}')
end

-- Reel `reel`'s column of `spin`, as the reel's stop takes it.
local function column(spin, reel)
    local cells = spin.matrix[reel]
    local out = {}
    for row = 0, cells:size() - 1 do out[#out + 1] = tostring(cells[row]) end
    return '{"root":[' .. table.concat(out, ",") .. ']}'
end

function gold.open(info)
    local dc = DataCenter:getInstance()
    local win = Director:getInstance():getWinSize()
    local scene = Scene:create()
    local layer = Layer:create()
    scene:addChild(layer)

    local symbols = {}
    for id = 1, 9 do
        symbols[#symbols + 1] = string.format('{"key":%d,"value":"gold_item_%d.png"}', id, id)
    end
    local map = createCTypeForLua:makeMap1('{"root":[' .. table.concat(symbols, ",") .. ']}')
    local reels = {}
    local landed = 0
    local busy = false
    local balance = NumberLabel:create(dc:getCoin(), "Arial", 30, "", "", NumberFormatCoins)
    local shownWin = NumberLabel:create(0, "Arial", 30, "", "", NumberFormatCoins)
    balance:setPosition(240, win.height - 40)
    balance:setTag(1001)
    shownWin:setPosition(720, win.height - 40)
    layer:addChild(balance, 2)
    layer:addChild(shownWin, 2)
    local pending = nil -- the spin's last record, until its reels have landed

    for reel = 0, REELS - 1 do
        local strip = vector_int_:new_local()
        local reelNode = SlotsColumn:create(REEL_SIZE, ROWS, map, strip, "")
        reelNode:setColumnIndex(reel)
        reelNode:setPosition(480 + (reel - 2) * 160, 320)
        reelNode:setListener(function(event)
            if event.name ~= "onWheelStoped" then return end
            landed = landed + 1
            if landed < REELS or not pending then return end
            shownWin:setNumber(pending.win, true, 1.0)
            balance:setNumber(dc:getCoin(), false, 0)
            pending = nil
            busy = false
        end)
        layer:addChild(reelNode, 1)
        reels[reel] = reelNode
    end

    local function land(spins)
        if not spins or spins:size() == 0 then
            busy = false
            return
        end
        local last = spins[spins:size() - 1]
        landed = 0
        pending = last
        for reel = 0, REELS - 1 do reels[reel]:stopForLua(column(last, reel), 0.2 * reel) end
    end

    local function answered(text)
        local credits = numberOf(valueOf(text, "account") or "", "credits")
        if credits then dc:setCoin(credits) end
    end

    local spin = ZQButton:create("SPIN", "Arial", 36, balance:getPosition(), "ui/gold_spin_btn.png", false)
    spin:setPosition(820, 70)
    spin:addEventHandler(function()
        if busy then return end
        local bet = dc.denominations:size() > 0 and dc.denominations[dc.defaultBetIndex] or 25
        busy = true
        shownWin:setNumber(0, false, 0)
        for reel = 0, REELS - 1 do reels[reel]:start() end
        local request = ZQHTTPRequest:createWithUrlLua(function(event)
            if event.name ~= "completed" then
                busy = false
                return
            end
            local text = event.request:getResponseData()
            if not text:find('"status"%s*:%s*"ok"') then
                busy = false
                return
            end
            answered(text)
            land(records(text, "data"))
        end, address(info, "spin", "?bet=" .. bet .. "&"), 0)
        request:setTimeout(20)
        request:start()
    end, SPIN_UP)
    layer:addChild(spin, 2)

    local lobby = ZQButton:create("LOBBY", "Arial", 28, balance:getPosition(), "ui/gold_lobby_btn.png", false)
    lobby:setPosition(110, 70)
    lobby:addEventHandler(function()
        Util:replaceSceneGameList2Lobby(DownloadIconScene:scene())
    end, SPIN_UP)
    layer:addChild(lobby, 2)

    -- The machine's last board, from its history.
    local history = ZQHTTPRequest:createWithUrlLua(function(event)
        if event.name ~= "completed" then return end
        local text = event.request:getResponseData()
        local spins = records(text, "history")
        if not spins or spins:size() == 0 then return end
        local last = spins[spins:size() - 1]
        for reel = 0, REELS - 1 do reels[reel]:resetForLua(column(last, reel), true) end
    end, address(info, "gethistory", "?"), 0)
    history:setTimeout(20)
    history:start()

    -- The competitions beside the machine, as a built-in machine places them.
    if dc.tbxQuickMatchOn and not info.hasTournament then
        local panel = TBXQuickMatchLayer:create()
        local size = panel:getContentSize()
        panel:setPosition(-size.width / 2, win.height / 2)
        panel:setRootPosition(panel:getPosition())
        layer:addChild(panel, 10)
        if dc.tbxQuickNotificationOn then
            local strip = SunmPromptBox:create(tbx_match)
            strip:setAnchorPoint(0.5, 0)
            strip:setPosition(win.width / 2, win.height)
            layer:addChild(strip)
        end
    end
    layer:addChild(MatchMgr:create(info))

    Util:replaceScene(scene)
    return scene
end

return gold
