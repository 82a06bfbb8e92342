#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"
#include "game/online/DrawingReplay.h"
#include "game/online/TypeBot.h"
#include "game/online/Users.h"

// One boss's drawer: it replays stored drawings of the game's words on the boss's canvas at a
// human pace, now and then gives one up halfway (as often as its type allows), and scores a
// point for each drawing it finishes. It works through the game's word list on its own and
// stands still while the hint panel is open.
class AutoDraw : public DrawingReplay {
public:
    // The canvas of a boss: a 160 x 160 box, origin at its lower left, y up.
    static constexpr int kCanvasSide = 160;

    std::shared_ptr<Users> thisBoss;
    std::int32_t indexLevel = 0;
    std::int32_t limitIndexLine = 0;
    std::int32_t limitDrawFailed = 0;
    std::int32_t randomLimitDrawFailed = 0;
    TypeBot typeOfBot = TypeBot::type1;

    static AutoDraw* instance();

    static TypeBot RandomTypeOfBot();
    // The failure budget of a drawing for a bot of that type.
    static int RandomLimitDrawFailed(TypeBot type);
    // A stored point on a boss canvas.
    static engine::Vec2 BossPoint(int x, int y);

    void CreateLineAuto(int index);
    void DrawLineAuto(int index);
    // Chooses a drawing of the boss's current word after a short wait.
    void GetDataAuto();
    // The boss has finished the game's last word and stopped.
    bool Finished() const { return finished_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AutoDraw"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    float NextPointInterval() override;
    float PauseAfterStroke() override;
    engine::Vec2 PointOnCanvas(int x, int y) const override { return BossPoint(x, y); }

private:
    engine::Routine ChooseDrawing();
    // The hint panel is open: the boss stands still.
    static bool Paused();
    void TakeCandidates();

    engine::RoutineHandle choosing_;
    bool finished_ = false;
};
