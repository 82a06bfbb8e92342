/*
 * Checks Easing::Evaluate against known values of each listed curve. One parameterised test looks
 * at both ends and the middle, a second looks at a quarter of the way for in-out curves, and a
 * last one varies the overshoot argument.
 */
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    // An out curve mirrors its in curve, so their middles add up to 1: InSine 0.2928932 and
    // OutSine 0.7071068, or InBack -0.0876975 and OutBack 1.0876975. Back and elastic curves leave
    // the 0 to 1 range on the way.
    float atHalf;
};

class EaseFormula : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseFormula, StartsAtZeroEndsAtOneAndPassesTheMidValue) {
    const EaseCase& c = GetParam();
    // The tolerance is tight enough to matter for the exponential curves: a bare 2^(10t - 10)
    // would still give about 0.001 at 0, so the ends have to be met properly.
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0), 0, 1e-6) << Easing::Name(c.ease);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5) << Easing::Name(c.ease);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1), 1, 1e-6) << Easing::Name(c.ease);
}

// Easing::Name supplies the test names, so each ease needs a distinct name made of letters, digits
// or underscores, or googletest refuses the suite.
INSTANTIATE_TEST_SUITE_P(
    EaseStandard, EaseFormula,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InQuart, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.9375f}, EaseCase{Ease::InOutQuart, 0.5f},
                      EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::OutQuint, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.5f}, EaseCase{Ease::InExpo, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f},
                      EaseCase{Ease::InCirc, 0.1339746f}, EaseCase{Ease::OutCirc, 0.8660254f},
                      EaseCase{Ease::InOutCirc, 0.5f}, EaseCase{Ease::InBack, -0.0876975f},
                      EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                      EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBounce, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InOutBounce, 0.5f}),
    [](const auto& info) { return std::string(Easing::Name(info.param.ease)); });

struct QuarterCase {
    Ease ease;
    // Half of the matching in curve at double the time: InOutCubic at 0.25 is InCubic at 0.5,
    // 0.125, divided by 2, which gives 0.0625. The middle value of 0.5 is shared by all in-out
    // curves and could not tell them apart.
    float atQuarter;
};

class EaseQuarter : public ::testing::TestWithParam<QuarterCase> {};

// The in-out curves are built from two halves; a quarter of the way exposes the first half.
TEST_P(EaseQuarter, FirstHalfOfInOutCurves) {
    EXPECT_NEAR(Easing::Evaluate(GetParam().ease, 0.25f), GetParam().atQuarter, 1e-5) << Easing::Name(GetParam().ease);
}

INSTANTIATE_TEST_SUITE_P(EaseInOut, EaseQuarter,
                         ::testing::Values(QuarterCase{Ease::InOutQuad, 0.125f}, QuarterCase{Ease::InOutCubic, 0.0625f},
                                           QuarterCase{Ease::InOutQuint, 0.015625f},
                                           QuarterCase{Ease::InOutSine, 0.1464466f},
                                           QuarterCase{Ease::InOutBounce, 0.1171875f},
                                           QuarterCase{Ease::InOutCirc, 0.0669873f}),
                         [](const auto& info) { return std::string(Easing::Name(info.param.ease)); });

TEST(EaseBack, OvershootIsAdjustable) {
    // The third argument is the overshoot s in t * t * ((s + 1) * t - s). With 0 this leaves t
    // cubed, 0.125 at half time.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0), 0.125f, 1e-6);  // no overshoot: a cubic
}

}  // namespace
