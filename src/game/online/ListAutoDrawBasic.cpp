/*
 * Passes a chosen pen on to the scene's drawers, and is reached through the BotDrawingPens slot,
 * so the pen list need not know this class.
 */
#include "game/online/ListAutoDrawBasic.h"

#include "engine/core/SingleInstance.h"
#include "game/core/ComponentSlot.h"
#include "game/economy/PenItem.h"

using Registry = engine::SingleInstance<ListAutoDrawBasic>;

ListAutoDrawBasic* ListAutoDrawBasic::instance() { return Registry::Get(); }

void ListAutoDrawBasic::Awake() {
    Registry::Register(this, engine::InstancePolicy::LatestWins);
    ComponentSlot<BotDrawingPens>::Register(this, *this);
}

void ListAutoDrawBasic::OnDestroy() {
    ComponentSlot<BotDrawingPens>::Unregister(this);
    Registry::Unregister(this);
}

void ListAutoDrawBasic::ApplyPenToEveryDrawing(const PenItem& pen) {
    for (auto& drawer : autoDrawBasics) {
        // Entries may be empty references, which are skipped.
        if (drawer) drawer->TakePen(pen);
    }
}
