#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/drawing/Datas.h"
#include "game/drawing/Ink.h"
#include "game/drawing/Line.h"
#include "game/drawing/RequestBodyText.h"
#include "recognizer/InkPoint.h"

// The drawing board of both play scenes. It turns presses inside the drawing area into strokes,
// shows them with the pen's line, effect and sound, records them as ink, and on release hands
// the drawing to the recognizer: the on-device classifier when GameHandler.useOfflineModel is
// set, else the online service. The first board created is the registered instance.
class LineCreator : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::GameObject> Lines;                   // parent of every stroke object
    std::vector<engine::Ref<engine::GameObject>> listPoint;  // drawing area: top, bottom, left, right
    std::string understandTerms;
    std::string ohNoTerms1, ohNoTerms2, ohNoTerms3, ohNoTerms4, ohNoTerms5;
    float timeToReceiveRequest = 0.5f;

    engine::Ref<engine::GameObject> effectPen;
    engine::Vec3 temPos;
    engine::Vec2 mousePos;
    std::shared_ptr<Ink> ink = std::make_shared<Ink>();
    std::string json;
    Datas datas;
    float time = 0;
    bool startDraw = false;
    int indexLine = 0;
    bool onKey = false;
    bool m_isButtonDown = false;
    engine::Ref<engine::GameObject> currentLine;  // the stroke being drawn or last drawn
    engine::Ref<Line> activeLine;
    engine::Ref<engine::LineRenderer> m_currentStroke;
    std::vector<engine::Ref<engine::LineRenderer>> m_lineList;
    recognizer::InkStrokes m_duplicatedLineList;
    bool isDoneCheck = false;
    std::string result;
    int count = 0;
    engine::RoutineHandle delayTutorial;
    engine::RoutineHandle coPost, CoCountDownReceiveRequest, coProcessDrawing;
    std::vector<std::string> dataRes;
    std::vector<std::string> arrListResult;
    bool isFake = true;
    float currentTime = 0;

    static LineCreator* instance();

    // Clears the board: strokes, counter, comment, ink and request.
    void DestroyChild();
    void CreateInk();
    void CreateInkChild();
    void UpdateInkChild(engine::Vec3 point, float sampleTime);
    static engine::Vec3 ChangeToPixel(engine::Vec3 screenPosition);
    static bool CheckLimitDrawLine(const std::vector<engine::Ref<engine::GameObject>>& markers,
                                   engine::Vec2 worldPosition);
    bool CheckInk() const;

    // Online recognizer.
    void NewDataPost();
    engine::Routine Post(std::string url, std::string bodyJsonString);
    engine::Routine IECountDownReceiveRequest();
    static std::vector<std::string> LoadTextJson(const std::string& text);

    // On-device classifier.
    engine::Routine ProcessDrawing();
    void OnProcessDrawing();
    void OnProcessResult(std::string str);

    // A comment naming what the recognizer saw, in the player's language.
    std::string GetOhNoISeeTranslation(const std::string& keyword) const;
    // Whether the board sends drawings to the on-device classifier.
    static bool UsesOfflineModel();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void StartOnDevice();
    void StartWeb();
    bool Press(engine::Vec3 screen);
    bool Hold(engine::Vec3 screen);
    void Release();
    void FinishSample(engine::Vec3 screen);
    void RecordSample(engine::Vec3 screen);
    void PlayEffect(bool play) const;
    // Points of every stroke on the board, as they are drawn.
    int RenderedPoints() const;
    void OpenPanelNoInternet() const;

    RequestBodyText body_;
    bool subscribed_ = false;
};
