/*
 * Steps the DC motor position controller and maps its output to a motor command. Each call updates
 * the object's filtered setpoint, integral, last measurement and last output, so one object serves
 * one channel with its calls in time order.
 */
#include "boards/dc_controller.h"

#include <algorithm>
#include <cmath>

namespace veltran {

double TDcController::operator()(double measured, double setpoint) {
    setpoint = std::clamp(setpoint, setpoint_min, setpoint_max);
    filtered_setpoint_ =
        (1 - setpoint_smoothing) * setpoint + setpoint_smoothing * filtered_setpoint_;
    // With output_limit at 2000 this is 2000·2000/100 = 40000, so the returned value stays within
    // ±40.
    const double bound = 2000 * std::clamp(output_limit, 0.0, 2000.0) / 100;
    const double error = filtered_setpoint_ - measured;
    const double derivative = previous_measured_ - measured;
    integral_ = std::clamp(integral_ + error, -integral_limit, integral_limit);
    double u = std::clamp(kp * error + ki * integral_ + kd * derivative, -bound, bound);
    previous_measured_ = measured;
    u += output_smoothing * (u - previous_output_);
    previous_output_ = u;
    return u / 1000;
}

TDcMotorCommand motor_command_for(double u) {
    constexpr double speed_per_unit = 50;
    const double speed = std::min(std::round(speed_per_unit * std::abs(u)), 255.0);
    return {static_cast<std::uint8_t>(speed), static_cast<std::uint8_t>(u < 0 ? 1 : 0), 0};
}

} // namespace veltran
