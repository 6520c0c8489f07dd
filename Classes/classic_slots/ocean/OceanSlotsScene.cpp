/*
 * Adds one TicketEvent part when the scene is constructed.
 */
#include "classic_slots/ocean/OceanSlotsScene.h"

#include "classic_slots/template/TicketEvent.h"

OceanSlotsScene::OceanSlotsScene() {
    addPart<TicketEvent>();
}
