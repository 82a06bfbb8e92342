/*
 * Connects the classifier bridge to the event bus for the whole run. Awake settles which instance
 * stays, records the recognizer choice in the handler and, for offline use, gives the bridge an
 * inference. Update then drains the answers each frame, so events are raised on the main thread
 * and not on the bridge's worker.
 */
#include "game/drawing/AndroidTensorFlowJavaConnector.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Application.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameHandler.h"
#include "game/drawing/RecognizerSettings.h"

using engine::InstancePolicy;
using engine::SingleInstance;

AndroidTensorFlowJavaConnector::AndroidTensorFlowJavaConnector(DoodleClassifierBridge::Inference inference)
    : standIn_(std::move(inference)),
      bridge_(std::make_unique<DoodleClassifierBridge>(
          [this](const std::string& answer) { ReceiveInferResult(answer); })) {}

AndroidTensorFlowJavaConnector* AndroidTensorFlowJavaConnector::instance() {
    return SingleInstance<AndroidTensorFlowJavaConnector>::Get();
}

void AndroidTensorFlowJavaConnector::Awake() {
    // A duplicate leaves here, before it can change the handler's choice or load a model.
    if (!SingleInstance<AndroidTensorFlowJavaConnector>::Register(this, InstancePolicy::DestroyDuplicate))
        return;
    engine::DontDestroyOnLoad(&gameObject());
    // The connector starts right after the handler: the handler takes the run's recognizer choice.
    GameHandler* handler = GameHandler::instance();
    if (handler) handler->useOfflineModel = RecognizerSettings::UseOfflineModel();
    // Without a handler, or with the offline model off, the bridge gets no inference and IsLoaded
    // stays false.
    if (!handler || !handler->useOfflineModel) return;
    if (standIn_) {
        bridge_->UseInference(standIn_);
    } else {
        bridge_->LoadModel(DoodleClassifierBridge::kModelAsset, DoodleClassifierBridge::kClassesAsset);
    }
}

void AndroidTensorFlowJavaConnector::Update() {
    // On the virtual clock every answer arrives on the frame after its inference started, so
    // that a headless run replays exactly.
    if (engine::Application::IsHeadless()) bridge_->WaitUntilIdle();
    bridge_->DeliverAnswers();
}

void AndroidTensorFlowJavaConnector::OnDestroy() {
    SingleInstance<AndroidTensorFlowJavaConnector>::Unregister(this);
}

void AndroidTensorFlowJavaConnector::ReceiveInferResult(const std::string& inferResult) {
    EventDispacher<std::string>::Dispatch(EventName::On_Draw_Received_Result, inferResult);
}
