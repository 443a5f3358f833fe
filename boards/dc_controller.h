#pragma once
// The position controller of the DC motor test window: a PD loop (the
// integral gain is 0, the integral is still kept and clamped) on a smoothed
// setpoint, with derivative on the measurement so that a setpoint jump does
// not kick the motor, and a light extrapolation of the output. One object is
// one channel; its state lives as long as the object.

#include <cstdint>

namespace veltran {

class TDcController {
public:
    // Each step moves the filtered setpoint halfway to the new one: a jump
    // of the target slider reaches the motor over a few 500 ms steps.
    static constexpr double setpoint_smoothing = 0.5;
    static constexpr double setpoint_min = 0;
    static constexpr double setpoint_max = 255;
    static constexpr double output_limit = 2000; // percent of 2000, itself clamped to 0..2000
    static constexpr double kp = 150;
    static constexpr double ki = 0;
    static constexpr double kd = 100;
    static constexpr double output_smoothing = 0.1;
    static constexpr double integral_limit = 500;

    // One control step (`dc_controller`): the new output in units of 1000.
    double operator()(double measured, double setpoint);

private:
    double filtered_setpoint_ = 0;
    double previous_measured_ = 0;
    double integral_ = 0;
    double previous_output_ = 0;
};

// Command 1 of a DC motor board: speed, direction, brake.
struct TDcMotorCommand {
    std::uint8_t speed = 0;
    std::uint8_t direction = 0;
    std::uint8_t brake = 0;
    bool operator==(const TDcMotorCommand&) const = default;
};

// The motor command for a controller output u: speed 50 |u| rounded, held
// at 255 (the speed byte), direction 1 when u is negative, no brake.
TDcMotorCommand motor_command_for(double u);

// The braking stop, sent by "Parar" and at either end of travel.
inline constexpr TDcMotorCommand motor_stop{0, 0, 1};

} // namespace veltran
