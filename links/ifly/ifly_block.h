#pragma once
// The byte layout of the iFly shared-data block: one field per variable, in id
// order, each naturally aligned. The layout is given by runs of one type; the
// offsets are computed from them and checked against the block's known size
// and the position of the aircraft state.

#include "links/ifly/ifly_def.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace veltran {

enum class TIflyType : std::uint8_t { int32, float64, boolean, character };

constexpr std::size_t ifly_type_size(TIflyType type) {
    switch (type) {
    case TIflyType::int32: return 4;
    case TIflyType::float64: return 8;
    default: return 1;
    }
}

struct TIflyRun {
    std::int16_t first_id;
    TIflyType type;
};

// Each run lasts until the next one begins.
inline constexpr TIflyRun ifly_runs[] = {
    {0, TIflyType::int32},       {1, TIflyType::float64},   {3, TIflyType::int32},
    {59, TIflyType::float64},    {61, TIflyType::int32},    {62, TIflyType::float64},
    {63, TIflyType::int32},      {349, TIflyType::float64}, {351, TIflyType::int32},
    {371, TIflyType::float64},   {372, TIflyType::int32},   {416, TIflyType::float64},
    {417, TIflyType::int32},     {420, TIflyType::float64}, {421, TIflyType::int32},
    {429, TIflyType::float64},   {430, TIflyType::int32},   {525, TIflyType::float64},
    {528, TIflyType::int32},     {662, TIflyType::float64}, {676, TIflyType::int32},
    {679, TIflyType::float64},   {680, TIflyType::int32},   {739, TIflyType::float64},
    {740, TIflyType::int32},     {769, TIflyType::float64}, {770, TIflyType::int32},
    {804, TIflyType::float64},   {806, TIflyType::int32},   {816, TIflyType::float64},
    {819, TIflyType::int32},     {821, TIflyType::boolean}, {822, TIflyType::float64},
    {827, TIflyType::boolean},   {828, TIflyType::float64}, {833, TIflyType::boolean},
    {834, TIflyType::float64},   {839, TIflyType::boolean}, {840, TIflyType::float64},
    {845, TIflyType::boolean},   {846, TIflyType::float64}, {851, TIflyType::int32},
    {852, TIflyType::character}, {867, TIflyType::int32},   {895, TIflyType::float64},
    {911, TIflyType::int32},     {914, TIflyType::float64}, {916, TIflyType::int32},
};

struct TIflyField {
    std::uint16_t offset;
    TIflyType type;
};

namespace detail {

struct TIflyLayout {
    std::array<TIflyField, ifly_variable_count> fields{};
    std::size_t size = 0;
};

constexpr TIflyLayout make_ifly_layout() {
    TIflyLayout layout;
    std::size_t offset = 0;
    std::size_t run = 0;
    for (std::size_t id = 0; id < ifly_variable_count; ++id) {
        if (run + 1 < std::size(ifly_runs) && ifly_runs[run + 1].first_id == std::int16_t(id))
            ++run;
        const TIflyType type = ifly_runs[run].type;
        const std::size_t size = ifly_type_size(type);
        offset = (offset + size - 1) / size * size;
        layout.fields[id] = {static_cast<std::uint16_t>(offset), type};
        offset += size;
    }
    // The block ends on the alignment of its widest field.
    layout.size = (offset + 7) / 8 * 8;
    return layout;
}

inline constexpr TIflyLayout ifly_layout = make_ifly_layout();

} // namespace detail

inline constexpr std::size_t ifly_block_size = 4016;
inline constexpr std::int32_t ifly_state_variable = 893;
inline constexpr std::size_t ifly_state_offset = 3820;

inline constexpr const std::array<TIflyField, ifly_variable_count>& ifly_fields =
    detail::ifly_layout.fields;

static_assert(detail::ifly_layout.size == ifly_block_size);
static_assert(ifly_fields[ifly_state_variable].offset == ifly_state_offset);
static_assert(ifly_fields[ifly_state_variable].type == TIflyType::int32);

} // namespace veltran
