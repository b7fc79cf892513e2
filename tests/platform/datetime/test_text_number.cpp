// Reading typed numbers the same way everywhere, and conversions that never overflow.
#include "platform/datetime/TextNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ReadCase {
    const char16_t* text;
    double expected;
};

// Each row gives the number at the very start of the text, or 0 when none stands there. "1e+"
// gives 1, since an exponent without digits is left out, "1,5" stops at the comma, and " 5" gives
// 0 because leading spaces are not skipped.
TEST(TextNumber, ReadsTheNumberAtTheStartOfTheText) {
    const double big = std::numeric_limits<double>::max();
    const ReadCase cases[] = {
        {u"", 0},
        {u"12abc", 12},
        {u"1.5", 1.5},
        {u"-2", -2},
        {u"+3", 3},
        {u".5", 0.5},
        {u"5.", 5},
        {u"1e3", 1000},
        {u"2.5E-1", 0.25},
        {u"1e", 1},
        {u"1e+", 1},
        {u"7 KB", 7},
        {u" 5", 0},
        {u"abc", 0},
        {u"-", 0},
        {u".", 0},
        {u"1,5", 1},
        {u"0x10", 0},
        {u"inf", 0},
        {u"-inf", 0},
        {u"nan", 0},
        {u"infinity", 0},
        {u"١٢", 0}, // Arabic-Indic digits
        {u"99999999999999999999", 1e20},
        {u"1e400", big},
        {u"-1e400", -big},
        {u"1e-400", 0},
        {u"0.000e999999", 0},
        {u"1e99999999999999999999", big},
    };
    for (const ReadCase& c : cases) {
        const double value = TextNumber::toDouble(QStringView(c.text));
        // Exponents out of range have to clamp: 1e400 becomes the largest double and 1e-400
        // becomes 0, so no row may yield infinity or NaN.
        EXPECT_TRUE(std::isfinite(value)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(value, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextNumber, ConversionsTruncateAndSaturate) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // A double cannot hold this value exactly. The nearest one is 2^63, so 9223372036854775808.0
    // in the table is the smallest double that has to saturate.
    constexpr qint64 max64 = std::numeric_limits<qint64>::max();
    constexpr qint64 min64 = std::numeric_limits<qint64>::min();
    constexpr qint32 max32 = std::numeric_limits<qint32>::max();
    constexpr qint32 min32 = std::numeric_limits<qint32>::min();

    // Fractions are cut toward zero and each width saturates on its own: 2147483648.0 still fits
    // 64 bits but is one too many for 32.
    const struct {
        double value;
        qint64 to64;
        qint32 to32;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {nan, 0, 0},
        {inf, max64, max32},
        {-inf, min64, min32},
        {1e20, max64, max32},
        {-1e20, min64, min32},
        {9223372036854775808.0, max64, max32},
        {-9223372036854775808.0, min64, min32},
        {2147483647.5, 2147483647, max32},
        {2147483648.0, 2147483648LL, max32},
        {-2147483648.9, -2147483648LL, min32},
        {-2147483649.0, -2147483649LL, min32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextNumber::toInt64(c.value), c.to64) << c.value;
        EXPECT_EQ(TextNumber::toInt32(c.value), c.to32) << c.value;
    }
}

} // namespace
