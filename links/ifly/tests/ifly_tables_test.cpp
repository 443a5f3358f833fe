// The name tables and the block layout against the published field runs.
#include "links/ifly/ifly_block.h"
#include "links/ifly/ifly_def.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

// Checks the table sizes, sample names at both ends and in the middle, and that every command
// carries the KEY_COMMAND_ prefix.
TEST(IflyNames, TablesHoldEveryNameInOrder) {
    EXPECT_EQ(ifly_variables.size(), 922u);
    EXPECT_EQ(ifly_commands.size(), 1285u);
    // The span lets one sample list cover both tables despite their different array sizes.
    struct Sample {
        std::span<const std::string_view> table;
        std::size_t id;
        std::string_view name;
    };
    const Sample samples[] = {
        {ifly_variables, 0, "AIR_Temperature_Source_Selector_Status"},
        {ifly_variables, 1, "AIR_MIX_VALVE_Indicator_1_neddle_Status"},
        {ifly_variables, 819, "IRU_1_STATUE"},
        {ifly_variables, 893, "IFLY737NG_STATE"},
        {ifly_variables, 921, "Stab_Trim_Wheel_Move"},
        {ifly_commands, 0, "KEY_COMMAND_GENERAL_LANDING_LIGHT"},
        {ifly_commands, 1, "KEY_COMMAND_GENERAL_LANDING_LIGHT_ON"},
        {ifly_commands, 1284, "KEY_COMMAND_INSTRUMENT_ISFD_BRT_DEC"},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(s.table[s.id], s.name) << s.id;
    // A name without the prefix would mean a line of the command list was shifted or mangled.
    for (std::string_view name : ifly_commands)
        EXPECT_TRUE(name.starts_with("KEY_COMMAND_")) << name;
}

// Lookups are case-sensitive, an empty name has no id, and a command name is not found in the
// variable table.
TEST(IflyNames, LookupsMatchLetterForLetter) {
    EXPECT_EQ(ifly_command_id("KEY_COMMAND_GENERAL_LANDING_LIGHT"), 0);
    EXPECT_EQ(ifly_command_id("KEY_COMMAND_INSTRUMENT_ISFD_BRT_DEC"), 1284);
    EXPECT_EQ(ifly_var_id("IFLY737NG_STATE"), 893);
    // 894 is the variable the link tests use as Lights_Test_status.
    EXPECT_EQ(ifly_var_id("Lights_Test_status"), 894);
    EXPECT_EQ(ifly_command_id("key_command_general_landing_light"), -1);
    EXPECT_EQ(ifly_var_id("ifly737ng_state"), -1);
    EXPECT_EQ(ifly_var_id(""), -1);
    EXPECT_EQ(ifly_var_id("KEY_COMMAND_GENERAL_LANDING_LIGHT"), -1);
}

// Every run of the block: ids, bytes, type, and the names at both ends.
struct TRunRow {
    // first_byte and last_byte bound the run's bytes inclusively, so the last byte is the last
    // field's offset plus its size minus one.
    std::size_t first_id, last_id, first_byte, last_byte;
    TIflyType type;
    std::string_view first_name, last_name;
};

// The gaps between rows come from alignment: run 61 ends at byte 267, so the float64 at id 62
// rounds 268 up to 272; the characters end at 3714, so the int32 at 867 rounds 3715 up to 3716.
const TRunRow published_runs[] = {
    {0, 0, 0, 3, TIflyType::int32, "AIR_Temperature_Source_Selector_Status",
     "AIR_Temperature_Source_Selector_Status"},
    {1, 2, 8, 23, TIflyType::float64, "AIR_MIX_VALVE_Indicator_1_neddle_Status",
     "AIR_MIX_VALVE_Indicator_2_neddle_Status"},
    {3, 58, 24, 247, TIflyType::int32, "DUCT_OVERHEAT_1_Light_Status",
     "Equip_Cooling_OFF_Light_2_Status"},
    {59, 60, 248, 263, TIflyType::float64, "CabinAltitude", "CabinDeltaPres"},
    {61, 61, 264, 267, TIflyType::int32, "Altitude_HORN_Cutout_Switches_Status",
     "Altitude_HORN_Cutout_Switches_Status"},
    {62, 62, 272, 279, TIflyType::float64, "CabinAltitudeRate", "CabinAltitudeRate"},
    {63, 348, 280, 1423, TIflyType::int32, "High_Altitude_Landing_Switches_Status",
     "N1_Set_Status"},
    {349, 350, 1424, 1439, TIflyType::float64, "ENG1_N1_set", "ENG2_N1_set"},
    {351, 370, 1440, 1519, TIflyType::int32, "SPD_Ref_Status", "OVER_SPEED_Light_Status"},
    {371, 371, 1520, 1527, TIflyType::float64, "APU_EGT", "APU_EGT"},
    {372, 415, 1528, 1703, TIflyType::int32, "APU_Status", "STBY_RUD_ON_Light_Status"},
    {416, 416, 1704, 1711, TIflyType::float64, "Stabilizer_Trim_Indicator_pos",
     "Stabilizer_Trim_Indicator_pos"},
    {417, 419, 1712, 1723, TIflyType::int32, "Stabilizer_Trim_Switch_Status",
     "Stab_Trim_Auto_Pilot_Switch_Status"},
    {420, 420, 1728, 1735, TIflyType::float64, "Yaw_Damper_Indicator_pos",
     "Yaw_Damper_Indicator_pos"},
    {421, 428, 1736, 1767, TIflyType::int32, "AILERON_Trim_Switches_status",
     "FLAP_LOAD_RELIEF_Light_Status"},
    {429, 429, 1768, 1775, TIflyType::float64, "TE_FLAPS_Status", "TE_FLAPS_Status"},
    {430, 524, 1776, 2155, TIflyType::int32, "LE_FLAPS_TRANSIT_Light_Status",
     "RMI_Selector_Right_Status"},
    {525, 527, 2160, 2183, TIflyType::float64, "RMI_Compass_Status", "RMI_Pointer_Left_Status"},
    {528, 661, 2184, 2719, TIflyType::int32, "CAPT_Chronograph_Switch_Status",
     "Transponder_ALT_Switches_Status"},
    {662, 675, 2720, 2831, TIflyType::float64, "Plane_Heading", "IRU_2_Alignment_Timer"},
    {676, 678, 2832, 2843, TIflyType::int32, "Plane_Coord_Source",
     "SPAR_VALVE_CLOSED_Light_1_Status"},
    {679, 679, 2848, 2855, TIflyType::float64, "FUEL_TEMP", "FUEL_TEMP"},
    {680, 738, 2856, 3091, TIflyType::int32, "ENG_VALVE_CLOSED_Light_2_Status",
     "Parking_Brake_Light_Status"},
    {739, 739, 3096, 3103, TIflyType::float64, "Hydraulic_Brake_Pressure_status",
     "Hydraulic_Brake_Pressure_status"},
    {740, 768, 3104, 3219, TIflyType::int32, "Fire_Warning_Light_Status", "Emergency_Light_Status"},
    {769, 769, 3224, 3231, TIflyType::float64, "Oxygen_Pressure", "Oxygen_Pressure"},
    {770, 803, 3232, 3367, TIflyType::int32, "PASS_OXY_ON_Light_Status", "Verf_speed"},
    {804, 805, 3368, 3383, TIflyType::float64, "V1", "Vr"},
    {806, 815, 3384, 3423, TIflyType::int32, "Landing_Altitude_Status_OverheadPanel", "UNITstyle"},
    {816, 818, 3424, 3447, TIflyType::float64, "FUEL_TANK_CENTER_val", "FUEL_TANK_2_val"},
    {819, 820, 3448, 3455, TIflyType::int32, "IRU_1_STATUE", "IRU_2_STATUE"},
    {821, 821, 3456, 3456, TIflyType::boolean, "TopOfClimb_Avail", "TopOfClimb_Avail"},
    {822, 826, 3464, 3503, TIflyType::float64, "TopOfClimb_Coord_Lat", "TopOfClimb_Coord_Fuel"},
    {827, 827, 3504, 3504, TIflyType::boolean, "TopOfDescent_Avail", "TopOfDescent_Avail"},
    {828, 832, 3512, 3551, TIflyType::float64, "TopOfDescent_Coord_Lat", "TopOfDescent_Coord_Fuel"},
    {833, 833, 3552, 3552, TIflyType::boolean, "EndOfDescent_Avail", "EndOfDescent_Avail"},
    {834, 838, 3560, 3599, TIflyType::float64, "EndOfDescent_Coord_Lat", "EndOfDescent_Coord_Fuel"},
    {839, 839, 3600, 3600, TIflyType::boolean, "StepClimb_Avail", "StepClimb_Avail"},
    {840, 844, 3608, 3647, TIflyType::float64, "StepClimb_Coord_Lat", "StepClimb_Coord_Fuel"},
    {845, 845, 3648, 3648, TIflyType::boolean, "DestinationAirport_Avail",
     "DestinationAirport_Avail"},
    {846, 850, 3656, 3695, TIflyType::float64, "DestinationAirport_Coord_Lat",
     "DestinationAirport_Coord_Fuel"},
    {851, 851, 3696, 3699, TIflyType::int32, "Lower_DU_Status", "Lower_DU_Status"},
    {852, 866, 3700, 3714, TIflyType::character, "FLT_NO_0", "FLT_NO_14"},
    {867, 894, 3716, 3827, TIflyType::int32, "FlightNumber", "Lights_Test_status"},
    {895, 910, 3832, 3959, TIflyType::float64, "KOHLSMAN_MB_0", "TireTemp_04"},
    {911, 913, 3960, 3971, TIflyType::int32, "Extinguisher_Test_Light_1_Status",
     "Extinguisher_Test_Light_3_Status"},
    {914, 915, 3976, 3991, TIflyType::float64, "Throttle1Pos", "Throttle2Pos"},
    {916, 921, 3992, 4015, TIflyType::int32, "SpoilerPos", "Stab_Trim_Wheel_Move"},
};

// Walks the rows in order, checking that they cover the ids without gaps or overlaps, and checks
// each run's bytes, type and end names against the computed layout.
TEST(IflyBlock, LayoutMatchesThePublishedRuns) {
    std::size_t next_id = 0;
    for (const TRunRow& row : published_runs) {
        SCOPED_TRACE(row.first_name);
        // Each row must start right after the previous one's last id.
        EXPECT_EQ(row.first_id, next_id);
        next_id = row.last_id + 1;
        const TIflyField first = ifly_fields[row.first_id];
        const TIflyField last = ifly_fields[row.last_id];
        EXPECT_EQ(first.offset, row.first_byte);
        // For the last row, id 921 sits at 4012, so the check gives 4012 + 4 - 1 = 4015, the last
        // byte of the 4016-byte block.
        EXPECT_EQ(last.offset + ifly_type_size(last.type) - 1, row.last_byte);
        for (std::size_t id = row.first_id; id <= row.last_id; ++id)
            EXPECT_EQ(ifly_fields[id].type, row.type) << id;
        EXPECT_EQ(ifly_variables[row.first_id], row.first_name);
        EXPECT_EQ(ifly_variables[row.last_id], row.last_name);
    }
    // After the last row every one of the 922 ids must be covered.
    EXPECT_EQ(next_id, ifly_variable_count);
    // 3716 for FlightNumber at id 867 plus 27 int32 fields of 4 bytes gives 3824.
    EXPECT_EQ(ifly_fields[ifly_var_id("Lights_Test_status")].offset, 3824);
}

// The four totals add up to 922, so every field has exactly one of the four types.
TEST(IflyBlock, TypeTotals) {
    std::size_t counts[4] = {};
    for (const TIflyField& field : ifly_fields)
        ++counts[static_cast<int>(field.type)];
    EXPECT_EQ(counts[static_cast<int>(TIflyType::int32)], 823u);
    EXPECT_EQ(counts[static_cast<int>(TIflyType::float64)], 79u);
    EXPECT_EQ(counts[static_cast<int>(TIflyType::character)], 15u);
    EXPECT_EQ(counts[static_cast<int>(TIflyType::boolean)], 5u);
}

} // namespace
} // namespace veltran
