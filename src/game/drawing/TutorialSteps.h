#pragma once

// The chapter tutorial's pointers as the drawing board shows and hides them (TutorialController
// fills this role through ComponentSlot<TutorialSteps>).
class TutorialSteps {
public:
    virtual ~TutorialSteps() = default;
    virtual void HideTutorialLevel1() = 0;
    // The player has started drawing: the first step's pointer goes away, but the step counts as
    // finished only once the level is won.
    virtual void HideTutorialPointer1() = 0;
    virtual void HideTutorialLevel2() = 0;
    virtual void HideTutorialLevel3() = 0;
    virtual void ShowTutorialLevel2() = 0;
    virtual void ShowTutorialLevel3() = 0;
};
