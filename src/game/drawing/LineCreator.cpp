/*
 * Drives the board frame by frame: Update reads the pointer and calls Press, Hold or Release,
 * which grow a rendered stroke and, on the web path, the ink and the request body beside it.
 * Release then starts a routine for the whole drawing, Post on the web path or ProcessDrawing on
 * the device path. Both paths end in AnswerCheck with a list of guesses; Post reads them from its
 * reply, while OnProcessResult receives them through an event. Start has to choose the path first,
 * and a failed classifier switches the board to the web for the rest of the run.
 */
#include "game/drawing/LineCreator.h"

#include <algorithm>
#include <chrono>

#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Camera.h"
#include "game/core/ComponentSlot.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameHandler.h"
#include "game/drawing/AndroidTensorFlowJavaConnector.h"
#include "game/drawing/AnswerCheck.h"
#include "game/drawing/CommentText.h"
#include "game/drawing/DrawingBoard.h"
#include "game/drawing/DrawingSounds.h"
#include "game/drawing/PenDrawingSound.h"
#include "game/drawing/RecognitionScreen.h"
#include "game/drawing/RecognizerAnswer.h"
#include "game/drawing/RecognizerSettings.h"
#include "game/drawing/RecognizerUseReport.h"
#include "game/drawing/TutorialSteps.h"
#include "recognizer/InkVector.h"

using engine::Input;
using engine::InstancePolicy;
using engine::Ref;
using engine::SingleInstance;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kTimePerFrame = 16;         // nominal milliseconds per rendered frame
constexpr float kMinStepSquared = 0.0009f;  // 0.03 world units between kept points
constexpr float kDotWidth = 0.05f;          // a tap leaves a dot this wide
constexpr int kMinSentPoints = 4;  // a drawing of fewer rendered points in all is not sent
constexpr int kClassifierResults = 10;
constexpr double kPauseBeforeClassifying = 0.5;
const char* const kWaitingComment = "? ? ?";
// A recognition answer is small and quick; beyond these limits the service counts as unreachable.
constexpr std::chrono::milliseconds kRecognitionConnectTimeout{2000};
constexpr std::chrono::milliseconds kRecognitionTimeout{4000};
constexpr std::size_t kMaxRecognitionAnswerBytes = 64 * 1024;

// A request that is given up (its routine stopped) is cancelled, so its answer never arrives.
struct PendingReply {
    engine::WebRequestId id = 0;
    // Set by the callback whatever the response says: it means finished, not succeeded.
    bool done = false;
    engine::WebResponse response;
};
// A local of the Post routine: stopping the routine destroys its locals, and this destructor then
// cancels a request still under way. Once the reply is in, it does nothing.
struct CancelUnlessDone {
    std::shared_ptr<PendingReply> reply;
    ~CancelUnlessDone() {
        if (!reply->done) engine::WebClient::Shared().Cancel(reply->id);
    }
};

engine::WebRequest RecognitionRequest(std::string url, std::string body) {
    engine::WebRequest request{engine::WebMethod::Post, std::move(url), {{"Content-Type", "application/json"}},
                               std::move(body)};
    request.timeout = kRecognitionTimeout;
    request.connectTimeout = kRecognitionConnectTimeout;
    request.maxResponseBytes = kMaxRecognitionAnswerBytes;
    request.followRedirects = false;  // the endpoint is fixed: an answer elsewhere is not its answer
    return request;
}

// Why a finished request gave no recognizer answer; empty when it did. A 200 whose body is
// not a recognizer's answer fails too, so that the player is told instead of waiting for ever.
std::string RecognitionFailure(const engine::WebResponse& response) {
    if (!response.Answered()) return response.error;
    if (response.statusCode != 200) return "answered with status " + std::to_string(response.statusCode);
    if (!RecognizerAnswer::Read(response.body)) return "answered with something that is not a recognizer answer";
    return {};
}

Vec3 PointerScreen() { return Input::mousePosition(); }

Vec2 PointerWorld() {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the screen position itself is used as the world position.
    const Vec3 world = camera ? camera->ScreenToWorldPoint(PointerScreen()) : PointerScreen();
    return {world.x, world.y};
}

// Every active object under the parent, at any depth, parents before their children.
std::vector<engine::GameObject*> ActiveObjectsUnder(engine::GameObject* parent) {
    std::vector<engine::GameObject*> found;
    if (!parent) return found;
    std::vector<engine::Transform*> open(parent->transform().children().begin(),
                                         parent->transform().children().end());
    // The list grows while it is walked, so the loop goes by index; an iterator would be
    // invalidated by the insert. A skipped object's children are never added, so its whole subtree
    // is left out.
    for (size_t i = 0; i < open.size(); ++i) {
        engine::GameObject& object = open[i]->gameObject();
        if (!object.activeInHierarchy() || object.destroyPending()) continue;
        found.push_back(&object);
        open.insert(open.end(), object.transform().children().begin(), object.transform().children().end());
    }
    return found;
}

TutorialSteps* Tutorial() { return ComponentSlot<TutorialSteps>::Get(); }
DrawingSounds* Sounds() { return ComponentSlot<DrawingSounds>::Get(); }

}  // namespace

LineCreator* LineCreator::instance() { return SingleInstance<LineCreator>::Get(); }

// Asked anew at each step instead of being stored, because StartOnDevice can clear the flag during
// the run. Without a handler the board takes the web path.
bool LineCreator::UsesOfflineModel() {
    const GameHandler* handler = GameHandler::instance();
    return handler && handler->useOfflineModel;
}

void LineCreator::Awake() {
    SingleInstance<LineCreator>::Register(this, InstancePolicy::FirstWins);
    DrawingBoard::DressPenStrokes();
}

void LineCreator::OnDestroy() {
    // The flag stays set when StartOnDevice falls back to the web, so the listener is removed in
    // that case as well.
    if (subscribed_) {
        EventDispacher<std::string>::RemoveListener(
            EventName::On_Draw_Received_Result, Callback<std::string>(this, &LineCreator::OnProcessResult));
    }
    SingleInstance<LineCreator>::Unregister(this);
}

// Start of the board. The engine tracks a single pointer, so there is no multi-touch to turn off.
void LineCreator::Start() {
    if (const GameHandler* handler = GameHandler::instance(); handler && handler->effectPen) {
        effectPen = engine::Instantiate(handler->effectPen);
    }
    if (UsesOfflineModel()) {
        StartOnDevice();
    } else {
        StartWeb();
    }
}

void LineCreator::StartOnDevice() {
    EventDispacher<std::string>::AddListener(EventName::On_Draw_Received_Result,
                                             Callback<std::string>(this, &LineCreator::OnProcessResult));
    subscribed_ = true;
    // Raised before the warm-up: OnProcessResult drops the next result it receives and lowers the
    // flag, so that result is not judged as the player's drawing.
    isFake = true;
    AndroidTensorFlowJavaConnector* connector = AndroidTensorFlowJavaConnector::instance();
    if (connector && connector->classifier().WarmUp()) {
        if (auto* report = ComponentSlot<RecognizerUseReport>::Get()) report->ClassifyGameMode(true);
        return;
    }
    // Without a working classifier the rest of the run uses the web service.
    RecognizerSettings::SetUseOfflineModel(false);
    // UsesOfflineModel reads this flag, so it has to be cleared here for later presses to record
    // ink and later releases to post it.
    if (GameHandler* handler = GameHandler::instance()) handler->useOfflineModel = false;
    StartWeb();
}

// Ink, data post and body are made in this order because each is built from the one before. The
// request sent here carries no strokes: while the ink stays empty its answer is not judged, but a
// failure still opens the no-internet panel.
void LineCreator::StartWeb() {
    CreateInk();
    NewDataPost();
    json = body_.Rebuild(datas);
    coPost = StartRoutine(Post(RecognizerSettings::RequestUrl(), json));
}

void LineCreator::Update() {
    // Ink timestamps count frames, not real time. On a fresh board the first press is sampled at
    // 0, because startDraw is set after this line; the next frame has 16, then 32. The clock also
    // runs between strokes, until DestroyChild resets it.
    if (startDraw) time += kTimePerFrame;
    mousePos = PointerWorld();
    const Vec3 screen = PointerScreen();
    // At most one branch runs per frame, and none while isDoneCheck is set. Hold and release need
    // m_isButtonDown, so they count only after an accepted press. A stroke dragged out of the area
    // pauses and can go on when the pointer returns; a release ends it even outside.
    if (Input::GetMouseButtonDown(0) && !isDoneCheck) {
        if (Press(screen)) FinishSample(screen);
    } else if (Input::GetMouseButton(0) && !isDoneCheck && m_isButtonDown) {
        if (Hold(screen)) FinishSample(screen);
    } else if (Input::GetMouseButtonUp(0) && !isDoneCheck && m_isButtonDown && CheckInk()) {
        Release();
    }
}

// An accepted press starts a stroke; true when it also recorded a sample.
bool LineCreator::Press(Vec3 screen) {
    // A refused press does not set m_isButtonDown, so dragging into the area afterwards starts no
    // stroke.
    if (Line::IsPointerOverUIElement() || !CheckLimitDrawLine(listPoint, mousePos)) return false;
    StopRoutine(coProcessDrawing);
    PlayEffect(true);
    startDraw = true;
    const bool web = !UsesOfflineModel();
    if (web) {
        // UpdateInkChild appends to the last ink stroke, so the new one must be opened before
        // RecordSample below.
        CreateInkChild();
        ++indexLine;
    }
    const GameHandler* handler = GameHandler::instance();
    const auto& prefab = handler && handler->linePrefab ? handler->linePrefab : DrawingBoard::PlainStroke();
    engine::GameObject* stroke = engine::Instantiate(prefab, Lines ? &Lines->transform() : nullptr);
    currentLine = stroke;
    m_currentStroke = stroke->GetComponentInChildren<engine::LineRenderer>();
    activeLine = stroke->GetComponentInChildren<Line>();
    // Replaces whatever points the template brought, so the stroke starts with the single point
    // under the pointer.
    if (m_currentStroke) m_currentStroke->SetPoints({mousePos});
    m_isButtonDown = true;
    onKey = true;
    // temPos is the screen position of the last finished sample. A press on exactly that position
    // still starts the stroke, but returns false, so Update skips FinishSample.
    if (screen.x == temPos.x && screen.y == temPos.y) return false;
    if (web) RecordSample(screen);
    return true;
}

// A held pointer inside the area extends the stroke; false when it is over the UI or outside.
bool LineCreator::Hold(Vec3 screen) {
    if (Line::IsPointerOverUIElement() || !CheckLimitDrawLine(listPoint, mousePos)) return false;
    if (effectPen) effectPen->transform().SetPosition({mousePos.x, mousePos.y, 0});
    const bool moved = screen.x != temPos.x || screen.y != temPos.y;
    // A web stroke with a Line takes each changed screen position, with no minimum step. Otherwise
    // the renderer is extended directly, and only by more than 0.03 units: a move of 0.02 by 0.02
    // gives 0.0008 and is skipped, one of 0.03 by 0.01 gives 0.001 and is kept.
    if (!UsesOfflineModel() && activeLine && moved) {
        activeLine->UpdateLine(mousePos);
        RecordSample(screen);
    } else if (engine::LineRenderer* renderer = m_currentStroke.get()) {
        const int last = renderer->positionCount() - 1;
        // A renderer without points has nothing to measure from; the gap of {1, 1} is above the
        // limit, so its first point is added.
        const Vec2 gap = last >= 0 ? mousePos - renderer->GetPosition(last) : Vec2{1, 1};
        if (gap.x * gap.x + gap.y * gap.y > kMinStepSquared) renderer->AddPoint(mousePos);
    }
    // True for a resting pointer too, so the sound is requested on every such frame;
    // PlaySfxIsExist does not restart a clip that is playing.
    return true;
}

void LineCreator::Release() {
    m_isButtonDown = false;
    onKey = false;
    PlayEffect(false);
    const bool offline = UsesOfflineModel();
    if (offline && m_currentStroke) {
        engine::LineRenderer& renderer = *m_currentStroke;
        if (renderer.positionCount() == 1) renderer.AddPoint(renderer.GetPosition(0) + Vec2{kDotWidth, 0});
        // OnProcessDrawing reads only m_lineList, so the stroke joins the drawing here, before the
        // routine below is started. The current reference is emptied so that DestroyChild meets
        // the stroke once, in the list.
        m_lineList.push_back(m_currentStroke);
        m_currentStroke.reset();
    }
    // Done before the length test, so that the sound also stops for a drawing too short to be
    // sent.
    if (DrawingSounds* sounds = Sounds()) sounds->StopSF(PenDrawingSound::CurrentClip());
    // The whole drawing is sent, so a short last stroke (a dot, a flick) is answered with the
    // strokes before it; the previous request was given up by the new press.
    if (RenderedPoints() < kMinSentPoints) return;
    if (offline) {
        StopRoutine(coProcessDrawing);
        coProcessDrawing = StartRoutine(ProcessDrawing());
        return;
    }
    // Stopping the earlier Post cancels its unanswered request, so an answer to an older drawing
    // cannot arrive after this one.
    StopRoutine(coPost);
    coPost = StartRoutine(Post(RecognizerSettings::RequestUrl(), json));
    onKey = false;
    activeLine.reset();
}

// The body is rebuilt with every sample, the press's too, so that a tap is part of the request.
void LineCreator::RecordSample(Vec3 screen) {
    UpdateInkChild(ChangeToPixel(screen), time);
    json = body_.Rebuild(datas);
    StopRoutine(delayTutorial);
}

void LineCreator::FinishSample(Vec3 screen) {
    // Updated only after Press or Hold has compared the pointer with it, so their test is against
    // the previous sample.
    temPos = screen;
    if (DrawingSounds* sounds = Sounds()) sounds->PlaySfxIsExist(PenDrawingSound::CurrentClip());
    if (TutorialSteps* tutorial = Tutorial()) tutorial->HideTutorialPointer1();
    StopRoutine(delayTutorial);
}

void LineCreator::PlayEffect(bool play) const {
    if (!effectPen) return;
    for (engine::ParticleSystem* particles : effectPen->GetComponentsInChildren<engine::ParticleSystem>()) {
        if (play) {
            particles->Play();
        } else {
            particles->Stop();
        }
    }
}

int LineCreator::RenderedPoints() const {
    int points = 0;
    for (engine::GameObject* object : ActiveObjectsUnder(Lines.get())) {
        if (const auto* renderer = object->GetComponent<engine::LineRenderer>()) points += renderer->positionCount();
    }
    return points;
}

// The device path destroys the strokes it has listed; the web path walks the objects under Lines.
// A web board without active stroke objects returns at once and keeps its clock, comment, ink and
// body as they are.
void LineCreator::DestroyChild() {
    if (UsesOfflineModel()) {
        for (const Ref<engine::LineRenderer>& stroke : m_lineList) {
            if (stroke) engine::Destroy(&stroke->gameObject());
        }
        m_lineList.clear();
        if (m_currentStroke) engine::Destroy(&m_currentStroke->gameObject());
    } else {
        const std::vector<engine::GameObject*> strokes = ActiveObjectsUnder(Lines.get());
        if (strokes.empty()) return;
        for (engine::GameObject* stroke : strokes) engine::Destroy(stroke);
    }
    indexLine = 0;
    startDraw = false;
    time = 0;
    result.clear();
    json.clear();
    // Post does not judge an answer while the ink is empty, so a reply still on its way is ignored
    // after clearing. The data post is made from the ink pointer and has to be renewed after it.
    CreateInk();
    NewDataPost();
}

// A new object instead of clearing the old one, so whoever still shares the old pointer keeps an
// unchanged drawing.
void LineCreator::CreateInk() { ink = std::make_shared<Ink>(); }

void LineCreator::CreateInkChild() { ink->emplace_back(); }

// A sample without an opened stroke is dropped. The casts cut toward zero, so 120.9 becomes 120
// and -3.7 becomes -3. The three lists grow together, which keeps their lengths equal.
void LineCreator::UpdateInkChild(Vec3 point, float sampleTime) {
    if (ink->empty()) return;
    InkStroke& stroke = ink->back();
    stroke[InkX].push_back(static_cast<std::int32_t>(point.x));
    stroke[InkY].push_back(static_cast<std::int32_t>(point.y));
    stroke[InkTime].push_back(static_cast<std::int32_t>(sampleTime));
}

// Measures y from the middle of the screen with the sign turned: at a height of 1920, a y of 700
// gives 260, 960 gives 0 and 1000 gives -40.
Vec3 LineCreator::ChangeToPixel(Vec3 screenPosition) {
    return {screenPosition.x, static_cast<float>(Input::screenHeight() / 2) - screenPosition.y, 0};
}

// The markers are told apart by index alone, and only one coordinate of each counts: y for the
// first two, x for the next two. With fewer than four, or one of them gone, every point is
// refused. The limits are exclusive, so a point exactly on a marker's line is outside.
bool LineCreator::CheckLimitDrawLine(const std::vector<Ref<engine::GameObject>>& markers,
                                     Vec2 worldPosition) {
    if (markers.size() < 4 ||
        !std::all_of(markers.begin(), markers.begin() + 4, [](const auto& m) { return bool(m); })) {
        return false;
    }
    const float top = markers[0]->transform().position().y;
    const float bottom = markers[1]->transform().position().y;
    const float left = markers[2]->transform().position().x;
    const float right = markers[3]->transform().position().x;
    return worldPosition.y < top && worldPosition.y > bottom && worldPosition.x > left &&
           worldPosition.x < right;
}

// Presses on the device path add no ink, so the test applies to the web path only.
bool LineCreator::CheckInk() const { return UsesOfflineModel() || !ink->empty(); }

void LineCreator::NewDataPost() { datas = Datas::ForInk(ink); }

// Waits for the reply and then until timeToReceiveRequest has passed. With 0.5 seconds, a reply
// after 0.2 is held back for about 0.3 more, while one after 0.8 goes on at once. Both strings are
// taken by value because the routine outlives the call and `json` changes with later samples.
engine::Routine LineCreator::Post(std::string url, std::string bodyJsonString) {
    result = kWaitingComment;
    if (bodyJsonString.empty()) co_return;
    // Shared with the callback, so the reply stays valid whichever of the two ends first.
    auto reply = std::make_shared<PendingReply>();
    CancelUnlessDone cancelWhenStopped{reply};
    // Restarted for each request, so the minimum wait belongs to this one.
    StopRoutine(CoCountDownReceiveRequest);
    CoCountDownReceiveRequest = StartRoutine(IECountDownReceiveRequest());
    reply->id = engine::WebClient::Shared().Send(RecognitionRequest(std::move(url), std::move(bodyJsonString)),
                                                 [reply](engine::WebResponse response) {
                                                     reply->response = std::move(response);
                                                     reply->done = true;
                                                 });
    // Named awaiters: the predicates must outlive the suspension as plain locals of the routine.
    const engine::WaitUntil answered{[reply] { return reply->done; }};
    co_await answered;
    if (const std::string failure = RecognitionFailure(reply->response); !failure.empty()) {
        engine::Log::Warning("recognition service failed: {}", failure);
        // A failure is shown at once, without waiting for the countdown.
        OpenPanelNoInternet();
        co_return;
    }
    if (currentTime < timeToReceiveRequest) {
        if (m_isButtonDown) co_return;
        // The copied handle keeps the wait on this request's countdown. If that countdown is
        // stopped, currentTime may never reach the limit, so the second condition ends the wait.
        const engine::RoutineHandle countdown = CoCountDownReceiveRequest;
        const engine::WaitUntil waited{
            [this, countdown] { return currentTime >= timeToReceiveRequest || !countdown.IsRunning(); }};
        co_await waited;
    }
    // Tested again because a stroke may have begun during the wait; its release sends the whole
    // drawing anew.
    if (m_isButtonDown) co_return;
    dataRes = LoadTextJson(reply->response.body);
    if (ink->empty()) co_return;
    AnswerCheck::Run(*this, dataRes, AnswerCheck::Path::Web);
}

// Post reads currentTime while this routine advances it. Two countdowns at once would both add to
// it, which is why Post stops the old one first.
engine::Routine LineCreator::IECountDownReceiveRequest() {
    currentTime = 0;
    while (currentTime < timeToReceiveRequest) {
        co_await engine::NextFrame{};
        currentTime += engine::Time::deltaTime();
    }
}

std::vector<std::string> LineCreator::LoadTextJson(const std::string& text) {
    return RecognizerAnswer::Guesses(text);
}

// The two game states each have their own screen slot. In any other state, or with an empty slot,
// no panel opens and the warning logged by Post is the only sign.
void LineCreator::OpenPanelNoInternet() const {
    const GameHandler* handler = GameHandler::instance();
    if (!handler) return;
    RecognitionScreen* screen = nullptr;
    if (handler->currentState == GameState::OnlineMode) {
        screen = ComponentSlot<RecognitionScreen, int(GameState::OnlineMode)>::Get();
    } else if (handler->currentState == GameState::ChapterMode) {
        screen = ComponentSlot<RecognitionScreen, int(GameState::ChapterMode)>::Get();
    }
    if (screen) screen->OpenPanelNoInternet();
}

// The pause leaves room for another stroke: its press stops this routine, so the classifier runs
// only half a second after a release that no press has followed.
engine::Routine LineCreator::ProcessDrawing() {
    co_await engine::WaitSeconds{kPauseBeforeClassifying};
    OnProcessDrawing();
}

// Gives the classifier the rendered points of the finished strokes, in world units, not the ink.
// Strokes destroyed in the meantime are skipped. The guesses do not come back here;
// OnProcessResult takes them from the event.
void LineCreator::OnProcessDrawing() {
    m_duplicatedLineList.clear();
    for (const Ref<engine::LineRenderer>& stroke : m_lineList) {
        if (!stroke) continue;
        recognizer::InkStroke& copy = m_duplicatedLineList.emplace_back();
        for (const Vec2& p : stroke->points()) copy.push_back({p.x, p.y});
    }
    std::vector<double> vector = recognizer::InkVector::FromStrokes(m_duplicatedLineList);
    if (AndroidTensorFlowJavaConnector* connector = AndroidTensorFlowJavaConnector::instance()) {
        connector->classifier().Infer(std::move(vector), kClassifierResults);
    }
    m_duplicatedLineList.clear();
}

void LineCreator::OnProcessResult(std::string str) {
    if (isFake) {
        isFake = false;
        return;
    }
    // The added separator lets the loop take the last name like the others: "cat, dog" becomes
    // "cat, dog, " and yields "cat", "dog" and, from the push after the loop, a closing empty
    // entry.
    str += ", ";
    std::vector<std::string> guesses;
    size_t from = 0;
    for (size_t comma = str.find(", "); comma != std::string::npos; comma = str.find(", ", from)) {
        guesses.push_back(str.substr(from, comma - from));
        from = comma + 2;
    }
    guesses.push_back(str.substr(from));
    // Compares whole entries, so a longer name that merely contains "mouse" is left alone.
    std::replace(guesses.begin(), guesses.end(), std::string("mouse"), std::string("computer mouse"));
    arrListResult = guesses;
    AnswerCheck::Run(*this, arrListResult, AnswerCheck::Path::OnDevice);
}

std::string LineCreator::GetOhNoISeeTranslation(const std::string& keyword) const {
    return CommentText::OneOf(ohNoTerms1, ohNoTerms2, ohNoTerms3, ohNoTerms4, ohNoTerms5, keyword);
}

void LineCreator::WriteState(nlohmann::json& out) const {
    out["Lines"] = Lines ? Lines->Path() : std::string();
    out["listPoint"] = listPoint.size();
    out["effectPen"] = effectPen ? effectPen->name() : std::string();
    out["temPos"] = {temPos.x, temPos.y, temPos.z};
    out["mousePos"] = {mousePos.x, mousePos.y};
    nlohmann::json strokes = nlohmann::json::array();
    // Read without a null test: the member starts with an ink object, and CreateInk puts another
    // in its place.
    for (const InkStroke& stroke : *ink) strokes.push_back(stroke);
    out["ink"] = std::move(strokes);
    out["json"] = json;
    out["time"] = time;
    out["startDraw"] = startDraw;
    out["indexLine"] = indexLine;
    out["onKey"] = onKey;
    out["m_isButtonDown"] = m_isButtonDown;
    out["currentLine"] = currentLine ? currentLine->name() : std::string();
    out["activeLine"] = bool(activeLine);
    // -1 tells a missing stroke from one without points.
    out["m_currentStroke"] = m_currentStroke ? m_currentStroke->positionCount() : -1;
    out["m_lineList"] = m_lineList.size();
    out["m_duplicatedLineList"] = m_duplicatedLineList.size();
    out["isDoneCheck"] = isDoneCheck;
    out["result"] = result;
    out["count"] = count;
    out["delayTutorial"] = delayTutorial.IsRunning();
    out["coPost"] = coPost.IsRunning();
    out["CoCountDownReceiveRequest"] = CoCountDownReceiveRequest.IsRunning();
    out["coProcessDrawing"] = coProcessDrawing.IsRunning();
    out["dataRes"] = dataRes;
    out["arrListResult"] = arrListResult;
    out["isFake"] = isFake;
    out["timeToReceiveRequest"] = timeToReceiveRequest;
    out["currentTime"] = currentTime;
}
