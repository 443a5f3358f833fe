/*
 * Tests the variant helpers that build, measure and resize arrays and strings. var_array_create
 * reads a flat variant array of low/high pairs, one pair per dimension, plus an element type code,
 * and fills the elements with that type's zero value. with_length returns a new value and leaves
 * its argument unchanged. Errors are matched on the class and message that error_of reports.
 */
#include "engine/lib/sys_variants.h"
#include "library_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltran {
namespace {

using test::error_of;

Variant bounds(std::vector<Variant> values) {
    return Variant::array_of(values);
}

// Bounds are converted to integers first, so the text -1 and the double 1.0 make the second grid
// dimension -1..1. Elements start as Empty, 0, empty text or false, depending on the type.
TEST(VariantFunctions, VarArrayCreateMakesTheBoundsAndTheZeroElements) {
    const Variant a = var_array_create(bounds({Variant(0), Variant(9)}), varVariant);
    EXPECT_EQ(a.vtype(), varArray | varVariant);
    EXPECT_EQ(a.array_dim_count(), 1);
    EXPECT_EQ(a.array_bound(0).low, 0);
    EXPECT_EQ(a.array_bound(0).high, 9);
    EXPECT_TRUE(a.array_get1(5).is_empty());

    const Variant grid = var_array_create(
        bounds({Variant(1), Variant(2), Variant::from_utf8("-1"), Variant(1.0)}), varInteger);
    EXPECT_EQ(grid.array_dim_count(), 2);
    EXPECT_EQ(grid.array_bound(1).low, -1);
    EXPECT_EQ(grid.array_bound(1).high, 1);
    const std::int32_t corner[] = {2, 1};
    EXPECT_EQ(grid.array_get(corner).vtype(), varInteger);
    EXPECT_EQ(grid.array_get(corner).int_value(), 0);

    const Variant names = var_array_create(bounds({Variant(0), Variant(1)}), varOleStr);
    EXPECT_EQ(names.array_get1(1).vtype(), varOleStr);
    EXPECT_EQ(names.array_get1(1).to_utf8(), "");
    const Variant flags = var_array_create(bounds({Variant(0), Variant(0)}), varBoolean);
    EXPECT_FALSE(flags.array_get1(0).to_bool());
    // A high bound one below the low bound makes an empty dimension, whereas 5..1 in the next test
    // is an index error.
    const Variant none = var_array_create(bounds({Variant(0), Variant(-1)}), varInteger);
    EXPECT_EQ(none.array_bound(0).count(), 0);
}

// An odd or empty bound list, a non-array, an unknown type code and varNull as the element type
// are all invalid arguments. The 100001 by 100001 grid, about 10^10 elements, must raise
// EOutOfMemory.
TEST(VariantFunctions, VarArrayCreateRefusesWhatIsNoArrayDescription) {
    const char* invalid = "EVariantInvalidArgError: Invalid argument";
    EXPECT_EQ(error_of([] { var_array_create(bounds({Variant(0)}), varVariant); }), invalid);
    EXPECT_EQ(error_of([] { var_array_create(bounds({}), varVariant); }), invalid);
    EXPECT_EQ(error_of([] { var_array_create(Variant(5), varVariant); }), invalid);
    EXPECT_EQ(error_of([] { var_array_create(bounds({Variant(0), Variant(1)}), 99); }), invalid);
    EXPECT_EQ(error_of([] {
                  var_array_create(bounds({Variant(0), Variant(1)}), varNull);
              }),
              invalid);
    EXPECT_EQ(error_of([] {
                  var_array_create(bounds({Variant(5), Variant(1)}), varVariant);
              }),
              "EVariantBadIndexError: Variant or safe array index out of bounds");
    EXPECT_EQ(error_of([] {
                  var_array_create(
                      bounds({Variant(0), Variant(100000), Variant(0), Variant(100000)}),
                      varVariant);
              }),
              "EOutOfMemory: Out of memory");
}

// Scalars count the characters of their text, so 12345 gives 5 and 2.5 gives 3. Arrays count only
// the first dimension, so a 1..3 by 0..9 array gives 3. For null, only the class prefix of the
// error is compared.
TEST(VariantFunctions, LengthCountsCharactersOrTheFirstDimension) {
    EXPECT_EQ(length_of(Variant::from_utf8("abc")), 3);
    EXPECT_EQ(length_of(Variant::from_utf8("")), 0);
    EXPECT_EQ(length_of(Variant::from_ansi("\xE9t\xE9")), 3);
    EXPECT_EQ(length_of(Variant(12345)), 5);
    EXPECT_EQ(length_of(Variant(2.5)), 3);
    EXPECT_EQ(length_of(var_array_create(bounds({Variant(0), Variant(9)}), varVariant)), 10);
    EXPECT_EQ(length_of(var_array_create(bounds({Variant(1), Variant(3), Variant(0), Variant(9)}),
                                         varVariant)),
              3);
    EXPECT_EQ(error_of([] { length_of(Variant::null()); }).substr(0, 21), "EVariantTypeCastError");
}

// Strings are cut or padded with spaces. For an array, the length sets high to low + length - 1,
// so 5 gives 0..4, and existing elements are kept. A plain integer is an invalid operation, and a
// negative length is a bad index.
TEST(VariantFunctions, SetLengthResizesStringsAndArrays) {
    EXPECT_EQ(with_length(Variant::from_utf8("abcdef"), 2).to_utf8(), "ab");
    EXPECT_EQ(with_length(Variant::from_ansi("ab"), 3).to_utf8(), "ab ");
    EXPECT_EQ(with_length(Variant::ole_string(u"abc"), 0).to_utf8(), "");

    Variant a = var_array_create(bounds({Variant(0), Variant(2)}), varVariant);
    a.array_put1(1, Variant(7));
    const Variant longer = with_length(a, 5);
    EXPECT_EQ(longer.array_bound(0).high, 4);
    EXPECT_EQ(longer.array_get1(1).int_value(), 7);
    EXPECT_EQ(a.array_bound(0).high, 2); // the original value is unchanged
    EXPECT_EQ(with_length(a, 0).array_bound(0).count(), 0);

    EXPECT_EQ(error_of([] { with_length(Variant(5), 3); }),
              "EVariantInvalidOpError: Invalid variant operation");
    EXPECT_EQ(error_of([&] { with_length(a, -1); }),
              "EVariantBadIndexError: Variant or safe array index out of bounds");
}

} // namespace
} // namespace veltran
