// The DC motor window's position controller, step by step against values
// worked out by hand from its steps (setpoint smoothing 0.5).
#include "boards/dc_controller.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

struct TControlStep {
    double measured, setpoint;
    double output; // u / 1000 after the step
};

// filtered = 0.5 sp + 0.5 filtered; e = filtered - m; d = m_prev - m;
// u = clamp(150 e + 100 d, -40000, 40000); u += 0.1 (u - u_prev).
const TControlStep steps[] = {
    // f = 50, e = 50, d = 0: 7500, then 7500 + 750.
    {0, 100, 8.25},
    // f = 75, e = 65, d = -10: 8750, then 8750 + 50.
    {10, 100, 8.8},
    // setpoint 300 held at 255: f = 165, e = 85, d = -70: 5750, then 5750 - 305.
    {80, 300, 5.445},
    // f = 82.5, e = -167.5, d = -170: -42125 held at -40000, then -40000 - 4544.5.
    {250, 0, -44.5445},
    // setpoint -20 held at 0: f = 41.25, e = -208.75, d = 0: -31312.5, then + 1323.2.
    {250, -20, -29.9893},
};

TEST(DcController, FollowsItsStepsFromAFreshState) {
    TDcController controller;
    int n = 0;
    for (const TControlStep& s : steps) {
        EXPECT_NEAR(controller(s.measured, s.setpoint), s.output, 1e-9) << "step " << ++n;
    }
}

TEST(DcController, KeepsItsStateBetweenCalls) {
    TDcController fresh, used;
    used(100, 200);
    EXPECT_NE(used(0, 100), fresh(0, 100)) << "the second step sees the first one's state";
}

TEST(DcMotorCommand, TurnsTheOutputIntoSpeedAndDirection) {
    const struct {
        double u;
        TDcMotorCommand command;
    } cases[] = {
        {0, {0, 0, 0}},     {0.3, {15, 0, 0}},   {-0.3, {15, 1, 0}},      {-1.01, {51, 1, 0}},
        {5.1, {255, 0, 0}}, {8.25, {255, 0, 0}}, {-44.5445, {255, 1, 0}}, {40, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        const TDcMotorCommand got = motor_command_for(c.u);
        EXPECT_EQ(got, c.command) << "u = " << c.u << ": speed " << int(got.speed) << " direction "
                                  << int(got.direction);
    }
}

} // namespace
} // namespace veltran
