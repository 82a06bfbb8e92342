#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/WebClient.h"
#include "game/services/AdsInfor.h"
#include "game/services/CrossPromotion.h"
#include "game/services/CrossPromotionList.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class VideoPlayer;
}  // namespace engine

class CrossAdsPrefab;

// The cross-promotion manager, game-wide: reads the list of promoted games from the remote
// value "ad_inhouse", downloads each game's video once into the data directory
// (cache{ID}.mp4, remembered under "adsInfor" + position), and shows a random stored game in
// its TV panel wherever a screen asks for it. A duplicate made by a later scene destroys itself.
// Fills the CrossPromotion (Bridge) and CrossPromotionList (remote configuration) roles.
class ZOcrossinstall : public engine::Component, public CrossPromotion, public CrossPromotionList {
public:
    static constexpr const char* CROSS_INFO = "adsInfor";
    static constexpr const char* CROSS_TOTAL = "CROSS_TOTAL";
    static constexpr const char* kTvPicture = "CrossTVVertical";
    // A promotion video is a short clip: anything larger is not one.
    static constexpr std::size_t kMaxVideoBytes = 20 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDownloadTimeout{120000};
    static constexpr float kAppearSeconds = 0.35f;

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<CrossAdsPrefab> crossAdsPrefab;
    engine::Ref<engine::GameObject> tv;
    engine::Ref<engine::CanvasGroup> tvcg;
    engine::Ref<engine::GameObject> obcrossinstall;
    engine::Ref<engine::GameObject> farther;
    engine::Ref<engine::Text> txtShowName;
    std::optional<AdsInfor> input;
    std::vector<AdsInfor> listCrossInfo;
    engine::MainThreadQueue ExecuteOnMainThread;

    static ZOcrossinstall* instance();

    // Hands over the text of "ad_inhouse"; safe from any thread (the list is read on the next frame).
    void InitCrossAds(const std::string& value) override;
    void ShowCrossAds(engine::GameObject& container, float delay) override;
    void HideAds() override;
    // The panel's click: the game's store page, or "Connect Internet!" while offline.
    void LoadLinkGame();

    static int CrossAdsTotal();
    static void CrossAdsTotal(int total);
    static std::optional<AdsInfor> AdsInfo_Load(int index);
    static void AdsInfor_Save(const AdsInfor& info, int index);
    static void ClearAdsInfo(const AdsInfor& info, int index);
    static std::filesystem::path GetCachePath(const AdsInfor& info);
    void DownloadVideo(const AdsInfor& info, int index);
    // Videos still being downloaded.
    std::size_t PendingDownloads() const { return downloads_.size(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ZOcrossinstall"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ReadList(const std::string& value);
    void BuildPanel();
    // Takes the panel's parts; false when the panel is gone (it went with a scene).
    bool HasPanel() const;
    void Appear();
    void ShowPoster(bool shown);
    void SaveDownload(const AdsInfor& info, int index, const engine::WebResponse& response);
    std::vector<AdsInfor> StoredCandidates() const;

    bool registered_ = false;
    engine::Ref<engine::GameObject> canvas_;
    engine::RoutineHandle appear_;
    std::map<int, engine::WebRequestId> downloads_;
};
