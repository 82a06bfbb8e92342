#pragma once
#include <functional>
#include <vector>

#include "game/economy/PenItem.h"

class DataOfUser;

// The pen side of the reward panels: which pens a gift may offer, and how a won pen is written
// onto the pen list and the profile.
class GiftPens {
public:
    using Rule = std::function<bool(const PenItem&)>;

    // Pens of the pen list that pass the rule, in list order.
    static std::vector<PenItem*> Candidates(const Rule& rule);
    // One candidate chosen uniformly with engine::Random; none when there is no candidate.
    static PenItem* PickOne(const Rule& rule);
    // Position of the pen in PenManager.listPens; -1 when it is not listed.
    static int IndexOf(const PenItem& pen);
    static PenItem* AtIndex(int index);

    // Not received yet, won by coins or gifts (the Chapter level-up gift and the surprise box).
    static bool NotReceivedCoinOrGift(const PenItem& pen);
    // Not received yet, only won by levelling up online.
    static bool NotReceivedLevelUp(const PenItem& pen);
    // Still locked gift pen (the random gift's boxes).
    static bool LockedGift(const PenItem& pen);
    // Still locked coin or gift pen (the surprise box's rare prize).
    static bool LockedCoinOrGift(const PenItem& pen);

    // Sets the pen's flags and its stored state in the profile together.
    static void SetReceived(PenItem& pen);
    static void SetUnlocked(PenItem& pen);
    // Received and usable, made the pen in use, its look applied to drawing and its pen-tip
    // effect swapped on the drawing board.
    static void GrantAndUse(PenItem& pen);
    // Makes the pen the one in use in the profile and the stored choice.
    static void MakePenInUse(const PenItem& pen);

private:
    static DataOfUser* Profile();
    static void ReplaceTipEffect(const PenItem& pen);
};
