#include "game/core/GameBootstrap.h"

#include "game/core/DataGamePlay.h"
#include "game/core/GameHandler.h"
#include "game/drawing/AndroidTensorFlowJavaConnector.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenResources.h"
#include "game/online/LoadData.h"
#include "game/services/Bridge.h"
#include "game/services/ServiceControl.h"
#include "game/services/ShowAds.h"
#include "game/services/ZOcrossinstall.h"
#include "game/sound/SoundController.h"
#include "game/ui/BackKeyDispatcher.h"
#include "game/ui/ParticleManager.h"

bool GameBootstrap::CreateGameWideObjects() {
    if (DataUser::instance()) return false;
    // The profile is loaded before the pens are joined with it.
    GameWide<DataUser>("DataUser");
    GameWide<PenManager>("PenManager", PenResources::Load());
    GameWide<GameHandler>("GameHandler");
    // Strokes take the pen in use from the first scene on, also after a restart.
    if (PenManager* pens = PenManager::instance()) pens->LoadPen();
    // After the handler: the connector gives it the run's recognizer choice and loads the model.
    GameWide<AndroidTensorFlowJavaConnector>("AndroidTensorFlowJavaConnector");
    GameWide<DataGamePlay>("DataGamePlay");
    GameWide<LoadData>("LoadData");
    GameWide<SoundController>("SoundController");
    GameWide<ParticleManager>("ParticleManager");
    GameWide<ShowAds>("ShowAds");
    GameWide<Bridge>("Bridge");
    GameWide<ServiceControl>("ServiceControl");
    GameWide<ZOcrossinstall>("ZOcrossinstall");
    GameWide<BackKeyDispatcher>("BackKeyDispatcher");
    return true;
}
