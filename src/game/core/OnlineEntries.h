#pragma once
#include <memory>
#include <vector>

class Users;

// The scoreboard entries of an Online game: the player's and the bosses' (UsersController fills
// this role through ComponentSlot<OnlineEntries>). Entries are shared, so the result screen
// reorders the very records the game scored.
class OnlineEntries {
public:
    virtual ~OnlineEntries() = default;
    virtual std::shared_ptr<Users> PlayerEntry() const = 0;
    virtual std::vector<std::shared_ptr<Users>> BossEntries() const = 0;
};
