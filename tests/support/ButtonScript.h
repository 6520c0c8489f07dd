#pragma once
// A start-up script for the host program's tests: one 200x100 push button at (480, 320) in a layer
// that takes the back key. Every control event of the button is logged as "button <event>" (touch
// down, drag inside, drag outside, drag enter, drag exit, touch-up inside, touch-up outside,
// cancel), the back key as "back key reached the layer", and "button ready" once the scene runs.
#include <string>

namespace testing_support {

inline std::string buttonStartupScript() {
    return "local scene = Scene:create()\n"
           "local layer = Layer:create()\n"
           "scene:addChild(layer)\n"
           "layer:setBackKeyHandler(function() eng.log('back key reached the layer') end)\n"
           "local button = PushButton:create()\n"
           "local size = button:getPreferredSize()\n"
           "size.width, size.height = 200, 100\n"
           "button:setPreferredSize(size)\n"
           "button:setPosition(480, 320)\n"
           "local events = {[1] = 'touch down', [2] = 'drag inside', [4] = 'drag outside',\n"
           "    [8] = 'drag enter', [16] = 'drag exit', [32] = 'touch-up inside',\n"
           "    [64] = 'touch-up outside', [128] = 'cancel'}\n"
           "for event, name in pairs(events) do\n"
           "    button:addEventHandler(function(control, e) eng.log('button ' .. name) end, event)\n"
           "end\n"
           "layer:addChild(button)\n"
           "Director:getInstance():runWithScene(scene)\n"
           "eng.log('button ready')\n";
}

}  // namespace testing_support
