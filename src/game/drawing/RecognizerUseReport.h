#pragma once

// Reporting which recognizer the board uses (Bridge fills this role through
// ComponentSlot<RecognizerUseReport>; the on-device choice is the analytics event
// "used_api_offline").
class RecognizerUseReport {
public:
    virtual ~RecognizerUseReport() = default;
    virtual void ClassifyGameMode(bool isOfflineModel) = 0;
};
