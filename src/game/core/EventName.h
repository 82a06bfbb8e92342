#pragma once

// Names of the events raised on the game's event bus.
class EventName {
public:
    // int64_t payload: the new coin total.
    static constexpr const char* On_Coin_Changed = "On_Coin_Changed";
    // int64_t payload: the new hint total.
    static constexpr const char* On_Hint_Changed = "On_Hint_Changed";
    // int32_t payload: the coins carried by one fly-in icon that has just landed.
    static constexpr const char* On_Coin_Changed_At_GameOver = "On_Coin_Changed_At_GameOver";
    // std::string payload: the on-device classifier's result list.
    static constexpr const char* On_Draw_Received_Result = "On_Draw_Received_Result";
};
