#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/drawing/DoodleClassifierBridge.h"

// Owns the on-device classifier for the whole run and raises each of its answers on the event
// bus as "On_Draw_Received_Result". The first one created stays; a duplicate destroys itself.
class AndroidTensorFlowJavaConnector : public engine::Component {
public:
    // `inference` stands in for the model files (tests); without it the assets are loaded.
    explicit AndroidTensorFlowJavaConnector(DoodleClassifierBridge::Inference inference = nullptr);

    static AndroidTensorFlowJavaConnector* instance();

    DoodleClassifierBridge& classifier() { return *bridge_; }

    // An answer of the classifier: class names best first, separated by ", ".
    void ReceiveInferResult(const std::string& inferResult);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    DoodleClassifierBridge::Inference standIn_;
    std::unique_ptr<DoodleClassifierBridge> bridge_;
};
