/*
 * Turns a remote list of promoted games into clips on disk and plays one of them in a panel lent
 * to whichever screen asks. InitCrossAds queues the text, Update drains the queue, ReadList parses
 * it and requests the clips that are not stored yet, and SaveDownload writes a clip and then its
 * record. ShowCrossAds picks only from records whose file exists, so it works from finished
 * downloads and does not wait for running ones. Delayed and queued callbacks hold a Ref to the
 * component and test it before use, because they may run after it is gone.
 */
#include "game/services/ZOcrossinstall.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/ComponentSlot.h"
#include "game/core/TaskUtil.h"
#include "game/services/Bridge.h"
#include "game/services/CrossAdsList.h"
#include "game/services/CrossAdsPrefab.h"

using engine::InstancePolicy;
using engine::SingleInstance;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The order matters: a transport error wins over the status. SaveDownload calls this only for a
// failed answer, so status 200 without an error can only mean an empty body, while a 404 reads
// "the server answered 404".
std::string DownloadFailure(const engine::WebResponse& response) {
    if (!response.error.empty()) return response.error;
    if (response.statusCode == 200) return "the server answered an empty video";
    return "the server answered " + std::to_string(response.statusCode);
}

}  // namespace

ZOcrossinstall* ZOcrossinstall::instance() { return SingleInstance<ZOcrossinstall>::Get(); }

// A duplicate leaves before registered_ is set. Start and OnDestroy test that flag, so the
// duplicate neither builds a panel nor releases the roles held by the first instance.
void ZOcrossinstall::Awake() {
    if (!SingleInstance<ZOcrossinstall>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    ComponentSlot<CrossPromotion>::Register(this, *this);
    ComponentSlot<CrossPromotionList>::Register(this, *this);
}

void ZOcrossinstall::Start() {
    if (!registered_) return;
    auto* player = GetComponent<engine::VideoPlayer>();
    if (!player) player = gameObject().AddComponent<engine::VideoPlayer>();
    player->isLooping = true;
    // The same picture name goes to the panel template in BuildPanel; the two must match for the
    // clip to appear on the TV.
    player->targetTexture = kTvPicture;
    videoPlayer = player;
    BuildPanel();
}

void ZOcrossinstall::OnDestroy() {
    if (!registered_) return;
    for (const auto& [index, request] : downloads_) engine::WebClient::Shared().Cancel(request);
    downloads_.clear();
    ComponentSlot<CrossPromotion>::Unregister(this);
    ComponentSlot<CrossPromotionList>::Unregister(this);
    SingleInstance<ZOcrossinstall>::Unregister(this);
}

// A list handed to InitCrossAds has no effect until this drains the queue.
void ZOcrossinstall::Update() { ExecuteOnMainThread.Drain(); }

// Makes a fresh panel on each call and takes its parts into the fields, then leaves it hidden
// under the canvas. ShowCrossAds calls it again when the earlier panel is gone.
void ZOcrossinstall::BuildPanel() {
    // The canvas is reused on a rebuild. It is a child of this object, which outlives scenes,
    // whereas the panel is moved into other screens' containers.
    if (!canvas_) {
        engine::GameObject* canvas = engine::GameObject::Create("CanvasTemplate", &transform());
        canvas->AddComponent<engine::Canvas>()->keepReferenceWhole = true;
        canvas_ = canvas;
    }
    engine::GameObject* panel = engine::Instantiate(CrossAdsPrefab::MakeTemplate(kTvPicture), &canvas_->transform());
    auto* prefab = panel->GetComponent<CrossAdsPrefab>();
    crossAdsPrefab = prefab;
    tv = prefab->tv;
    tvcg = prefab->tv->GetComponent<engine::CanvasGroup>();
    farther = prefab->farther;
    txtShowName = prefab->txtShowName;
    obcrossinstall = prefab->obcrossinstall;
    tv->transform().SetLocalScale({0, 0, 0});
    if (tvcg) tvcg->alpha = 0;
    HideAds();
}

bool ZOcrossinstall::HasPanel() const { return crossAdsPrefab && tv && obcrossinstall; }

void ZOcrossinstall::InitCrossAds(const std::string& value) {
    engine::Log::Info("InitCrossAds");
    engine::Ref<ZOcrossinstall> self(this);
    ExecuteOnMainThread.Enqueue([self, value] {
        if (ZOcrossinstall* manager = self.get()) manager->ReadList(value);
    });
}

// Empty or unparsable text leaves the current list and the stored total untouched.
void ZOcrossinstall::ReadList(const std::string& value) {
    if (value.empty()) return;
    std::string error;
    std::optional<std::vector<AdsInfor>> games = CrossAdsList::Parse(value, &error);
    if (!games) {
        engine::Log::Warning("cross-promotion list ignored: {}", error);
        return;
    }
    listCrossInfo = std::move(*games);
    // A valid but empty list does not lower the stored total, so StoredCandidates can still offer
    // games from earlier lists.
    if (!listCrossInfo.empty()) CrossAdsTotal(static_cast<int>(listCrossInfo.size()));
    for (int i = 0; i < static_cast<int>(listCrossInfo.size()); ++i) {
        const AdsInfor& game = listCrossInfo[i];
        const std::optional<AdsInfor> stored = AdsInfo_Load(i);
        std::error_code ignored;
        // A position is skipped only if its record has the same ID and the clip is on disk. With
        // ID 7 stored at position 2 and ID 9 now listed there, cache9.mp4 is requested. The error
        // code keeps a failing file check from throwing; it then counts as no file.
        if (stored && stored->ID == game.ID && std::filesystem::exists(GetCachePath(game), ignored)) continue;
        DownloadVideo(game, i);
    }
}

// Tracks one request per list position. A second list arriving while a position is loading cancels
// the older request before sending its own.
void ZOcrossinstall::DownloadVideo(const AdsInfor& info, int index) {
    if (info.videoUrl.empty()) return;
    if (auto running = downloads_.find(index); running != downloads_.end()) {
        engine::WebClient::Shared().Cancel(running->second);
        downloads_.erase(running);
    }
    engine::Log::Info("Downloading!{}", info.videoUrl);
    engine::WebRequest request;
    request.url = info.videoUrl;
    request.timeout = kDownloadTimeout;
    request.maxResponseBytes = kMaxVideoBytes;
    engine::Ref<ZOcrossinstall> self(this);
    // The callback keeps its own copy of info, because listCrossInfo may be replaced by a newer
    // list before the answer arrives.
    downloads_[index] = engine::WebClient::Shared().Send(std::move(request), [self, info, index](engine::WebResponse response) {
        if (ZOcrossinstall* manager = self.get()) manager->SaveDownload(info, index, response);
    });
}

void ZOcrossinstall::SaveDownload(const AdsInfor& info, int index, const engine::WebResponse& response) {
    // Forgotten before the result is judged, so a failed download no longer counts as pending.
    downloads_.erase(index);
    // An empty answer is no video: caching it would promote a game with a blank clip.
    if (response.statusCode != 200 || !response.error.empty() || response.body.empty()) {
        engine::Log::Warning("download error {}", DownloadFailure(response));
        return;
    }
    // The complete video replaces the old file in one step: a crash leaves either, never a part.
    if (std::string error = engine::AtomicFile::Write(GetCachePath(info), response.body); !error.empty()) {
        engine::Log::Warning("download error {}", error);
        return;
    }
    // The record comes after the file, so a failed write never yields a record for a clip that was
    // not saved. On the failure paths above, the previous record of this position stays in force.
    AdsInfor_Save(info, index);
    engine::Log::Info("File Saved!");
}

int ZOcrossinstall::CrossAdsTotal() { return engine::PlayerPrefs::GetInt(CROSS_TOTAL, 0); }
void ZOcrossinstall::CrossAdsTotal(int total) { engine::PlayerPrefs::SetInt(CROSS_TOTAL, total); }

// Empty text gives nullopt silently, while text that does not parse also logs a warning. Callers
// treat both as no record.
std::optional<AdsInfor> ZOcrossinstall::AdsInfo_Load(int index) {
    const std::string text = engine::PlayerPrefs::GetString(CROSS_INFO + std::to_string(index));
    if (text.empty()) return std::nullopt;
    std::optional<AdsInfor> info = AdsInfor::FromJson(text);
    if (!info) engine::Log::Warning("cant load Ads infor");
    return info;
}

void ZOcrossinstall::AdsInfor_Save(const AdsInfor& info, int index) {
    engine::PlayerPrefs::SetString(CROSS_INFO + std::to_string(index), info.ToJson());
    engine::PlayerPrefs::Save();
}

// The index alone selects the record; the info argument is not used, and the cached clip stays on
// disk.
void ZOcrossinstall::ClearAdsInfo(const AdsInfor&, int index) {
    engine::PlayerPrefs::SetString(CROSS_INFO + std::to_string(index), "");
    engine::PlayerPrefs::Save();
}

// Named by the game's ID and not by its list position: ID 12 is cache12.mp4 wherever it is listed.
std::filesystem::path ZOcrossinstall::GetCachePath(const AdsInfor& info) {
    return engine::DataDirectory::Path() / ("cache" + std::to_string(info.ID) + ".mp4");
}

// Gaps are skipped: with a total of 3 and no clip for position 1, two candidates come back. An
// index into the result is therefore not a list position.
std::vector<AdsInfor> ZOcrossinstall::StoredCandidates() const {
    std::vector<AdsInfor> candidates;
    for (int i = 0; i < CrossAdsTotal(); ++i) {
        std::optional<AdsInfor> stored = AdsInfo_Load(i);
        std::error_code ignored;
        if (stored && std::filesystem::exists(GetCachePath(*stored), ignored)) candidates.push_back(std::move(*stored));
    }
    return candidates;
}

// Moves the one shared panel into the container, resets it to its invisible state and schedules
// Appear after the delay. With no stored game it stops after the reset: the TV stays at scale zero
// and nothing is scheduled.
void ZOcrossinstall::ShowCrossAds(engine::GameObject& container, float delay) {
    container.transform().SetAsLastSibling();
    // A panel that went with the scene it was shown in is made again.
    if (!HasPanel() && registered_) BuildPanel();
    if (!HasPanel()) return;
    engine::Ref<ZOcrossinstall> self(this);
    crossAdsPrefab->OnClickCross = [self] {
        if (ZOcrossinstall* manager = self.get()) manager->LoadLinkGame();
    };
    // An Appear still waiting from an earlier call would reveal the TV before this call's delay
    // has passed.
    StopRoutine(appear_);
    engine::Transform& panel = crossAdsPrefab->transform();
    panel.SetParent(&container.transform(), false);
    panel.SetAnchoredPosition({0, 0});
    panel.SetLocalRotation(0);
    panel.SetLocalScale({1, 1, 1});
    // Running tweens must end before the scale and alpha are reset, or they would write over the
    // zeros.
    engine::Tweens::Kill(tv->transform());
    if (tvcg) engine::Tweens::Kill(*tvcg);
    tv->transform().SetLocalScale({0, 0, 0});
    tv->transform().SetAnchoredPosition({0, 0});
    if (tvcg) tvcg->alpha = 0;
    crossAdsPrefab->gameObject().SetActive(true);

    const std::vector<AdsInfor> candidates = StoredCandidates();
    if (candidates.empty()) return;
    // Chosen before the video is prepared, since both the clip's path and ShowPoster read input.
    input = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    if (videoPlayer) {
        videoPlayer->Stop();
        videoPlayer->url = GetCachePath(*input);
        // The poster stands in for the clip when Prepare returns false, and is hidden otherwise.
        ShowPoster(!videoPlayer->Prepare());
    }
    appear_ = TaskUtil::Delay(*this, [self] {
        if (ZOcrossinstall* manager = self.get()) manager->Appear();
    }, delay);
}

// A game with ID 5 gets "Promotions/poster5" if that resource exists, else the shared poster.
// Hiding leaves the sprite as it was.
void ZOcrossinstall::ShowPoster(bool shown) {
    if (!HasPanel() || !crossAdsPrefab->poster) return;
    engine::Image& poster = *crossAdsPrefab->poster;
    if (shown && input) {
        const std::string own = "Promotions/poster" + std::to_string(input->ID);
        poster.sprite = engine::Resources::Exists(own) ? own : "UI/CrossAds/poster";
    }
    poster.gameObject().SetActive(shown);
}

// Runs after the delay, when the panel may have gone with its scene, so it is checked again.
// HideAds switched off the TV and obcrossinstall, so both are activated here before the tweens
// bring the TV from zero to full size.
void ZOcrossinstall::Appear() {
    if (!HasPanel()) return;
    SetActive(obcrossinstall, true);
    tv->SetActive(true);
    engine::Tweens::DOScale(tv->transform(), 1, kAppearSeconds)->SetEase(crossAdsPrefab->curveIn);
    if (tvcg) engine::Tweens::DOFade(*tvcg, 1, kAppearSeconds)->SetEase(engine::Ease::InQuad);
    if (videoPlayer && !videoPlayer->failed()) videoPlayer->Play();
    if (txtShowName) txtShowName->text = input ? input->NameGame : "";
}

void ZOcrossinstall::HideAds() {
    // Stopped even when there is no panel, or a delayed Appear could bring the TV back after it
    // was hidden.
    StopRoutine(appear_);
    if (videoPlayer) videoPlayer->Stop();
    if (!HasPanel()) return;
    crossAdsPrefab->gameObject().SetActive(false);
    tv->SetActive(false);
    SetActive(obcrossinstall, false);
    // Home again, so that the panel outlives the screen it was shown on.
    if (canvas_) crossAdsPrefab->transform().SetParent(&canvas_->transform(), false);
}

// Offline, the panel stays open with the message in place of the game's name, so the player can
// click again. Online it hides even when no game was chosen.
void ZOcrossinstall::LoadLinkGame() {
    if (!engine::Application::InternetReachable()) {
        if (txtShowName) txtShowName->text = engine::Localization::GetTranslation("CROSS_CONNECT_INTERNET");
        return;
    }
    if (input) Bridge::OpenLink(input->GameUrl);
    HideAds();
}

void ZOcrossinstall::WriteState(nlohmann::json& out) const {
    out["instance"] = instance() == this;
    out["CrossAdsTotal"] = CrossAdsTotal();
    out["listCrossInfo"] = listCrossInfo.size();
    // -1 means that no game has been chosen yet.
    out["input"] = input ? input->ID : -1;
    out["downloads"] = downloads_.size();
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
