/*
 * Picks pens from PenManager's list by a rule and writes a won pen back to the game. A pen's
 * position in listPens is also the position of its record in the profile's listPenData, so the two
 * lists must keep the same order. Panels pick a pen, keep its index and later turn it back into a
 * pen with AtIndex to grant it. Without a PenManager the lookups come back empty, null or -1.
 */
#include "game/economy/GiftPens.h"

#include "engine/core/Template.h"
#include "engine/platform/Random.h"
#include "game/core/GameHandler.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenEquippedNotice.h"
#include "game/economy/PenManager.h"

std::vector<PenItem*> GiftPens::Candidates(const Rule& rule) {
    std::vector<PenItem*> found;
    if (PenManager* pens = PenManager::instance()) {
        for (const auto& pen : pens->listPens) {
            // The pointers are borrowed: the pen list goes on owning the pens.
            if (rule(*pen)) found.push_back(pen.get());
        }
    }
    return found;
}

PenItem* GiftPens::PickOne(const Rule& rule) {
    const std::vector<PenItem*> found = Candidates(rule);
    if (found.empty()) return nullptr;
    // Range leaves out its upper bound, so three candidates give index 0, 1 or 2.
    return found[engine::Random::Range(0, static_cast<int>(found.size()))];
}

int GiftPens::IndexOf(const PenItem& pen) {
    PenManager* pens = PenManager::instance();
    if (!pens) return -1;
    for (size_t i = 0; i < pens->listPens.size(); ++i) {
        // Compares addresses, not ids, so a copy of a listed pen gives -1.
        if (pens->listPens[i].get() == &pen) return static_cast<int>(i);
    }
    return -1;
}

PenItem* GiftPens::AtIndex(int index) {
    PenManager* pens = PenManager::instance();
    // Takes the -1 of IndexOf as well, so an index that was never set yields no pen.
    if (!pens || index < 0 || index >= static_cast<int>(pens->listPens.size())) return nullptr;
    return pens->listPens[index].get();
}

bool GiftPens::NotReceivedCoinOrGift(const PenItem& pen) {
    return !pen.receive && (pen.pentype == PenType::Coin || pen.pentype == PenType::Gift);
}

bool GiftPens::NotReceivedLevelUp(const PenItem& pen) { return !pen.receive && pen.pentype == PenType::LevelUp; }

bool GiftPens::LockedGift(const PenItem& pen) { return !pen.unlock && pen.pentype == PenType::Gift; }

bool GiftPens::LockedCoinOrGift(const PenItem& pen) {
    return !pen.unlock && (pen.pentype == PenType::Coin || pen.pentype == PenType::Gift);
}

DataOfUser* GiftPens::Profile() {
    PenManager* pens = PenManager::instance();
    return pens ? pens->dataOfUser.get() : nullptr;
}

void GiftPens::SetReceived(PenItem& pen) {
    // The live pen changes even when it has no record in the profile; the bounds check then skips
    // only the stored flag.
    pen.Receive();
    DataOfUser* profile = Profile();
    const int index = IndexOf(pen);
    if (profile && index >= 0 && index < static_cast<int>(profile->listPenData.size())) {
        profile->listPenData[index].penReceive = true;
    }
    DataUser::SaveLive();
}

void GiftPens::SetUnlocked(PenItem& pen) {
    pen.Unlock();
    DataOfUser* profile = Profile();
    const int index = IndexOf(pen);
    if (profile && index >= 0 && index < static_cast<int>(profile->listPenData.size())) {
        // The stored flag has the opposite sense of the pen's own: penLock false means unlocked.
        profile->listPenData[index].penLock = false;
    }
    DataUser::SaveLive();
}

void GiftPens::MakePenInUse(const PenItem& pen) {
    if (DataOfUser* profile = Profile()) profile->penUse = pen.id;
    DataUser::CurrentPenUse(pen.id);
    DataUser::SaveLive();
}

void GiftPens::GrantAndUse(PenItem& pen) {
    // Stored state comes first, the live drawing after it. Each of these three calls saves by
    // itself, so no further save is needed below.
    SetReceived(pen);
    SetUnlocked(pen);
    MakePenInUse(pen);
    if (GameHandler* handler = GameHandler::instance()) {
        handler->linePrefab = pen.skin;
        handler->effectPen = pen.effect;
    }
    ReplaceTipEffect(pen);
    PenEquippedNotice::ShowFor(pen);
}

void GiftPens::ReplaceTipEffect(const PenItem& pen) {
    LineCreator* board = LineCreator::instance();
    if (!board) return;
    // The old effect is destroyed before its reference is overwritten, or it would stay on the
    // board beside the new one. A pen without an effect leaves the place empty.
    if (engine::GameObject* old = board->effectPen.get()) engine::Destroy(old);
    board->effectPen = pen.effect ? engine::Instantiate(pen.effect) : nullptr;
}
