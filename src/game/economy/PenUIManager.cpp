/*
 * Connects the cells of the pen panel to the pens held by PenManager. Load pairs them by index,
 * and later changes refresh either every cell, after a new choice, or just the cell showing an
 * unlocked pen. Load has to run first, because the unlock refresh finds its cell through the pen
 * given there.
 */
#include "game/economy/PenUIManager.h"

#include "engine/core/SingleInstance.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenManager.h"

using engine::InstancePolicy;
using engine::SingleInstance;

PenUIManager* PenUIManager::instance() { return SingleInstance<PenUIManager>::Get(); }

void PenUIManager::Awake() { SingleInstance<PenUIManager>::Register(this, InstancePolicy::LatestWins); }

void PenUIManager::OnDestroy() { SingleInstance<PenUIManager>::Unregister(this); }

void PenUIManager::Load() {
    const PenManager* pens = PenManager::instance();
    if (!pens) return;
    // Stops at the shorter list, so surplus cells get no pen and surplus pens no cell.
    for (size_t i = 0; i < listPens.size() && i < pens->listPens.size(); ++i) {
        if (PenItemUI* cell = listPens[i].get()) cell->Init(pens->listPens[i]);
    }
}

void PenUIManager::UpdatePenUIWhenChangeSelected() {
    for (auto& cell : listPens) {
        if (cell) cell->ChangeItemSelected();
    }
}

void PenUIManager::UpdatePenUIWhenUnlock(const PenItem& unlockItem) {
    for (auto& cell : listPens) {
        // Compares addresses, not ids, which works because the cells share the pen objects of
        // PenManager; a copy of a pen would match no cell.
        if (cell && cell->penItem.get() == &unlockItem) cell->UpdateUI();
    }
}

void PenUIManager::WriteState(nlohmann::json& out) const { out["listPens"] = listPens.size(); }
