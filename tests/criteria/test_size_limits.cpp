// Turning the shown Size rows into the two size limits: units, slots and hostile values.
#include "CriteriaTestSupport.h"
#include "criteria/Criteria.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace criteria_test;
// Checks how GlobalMethods::SetFileSize turns the shown Size rows into the two global size limits,
// each a byte count and a flag for upper or lower. Every case resets the slots, passes its rows in
// and compares both limits at once. The table covers unit conversion, which row fills which limit,
// and text or numbers that don't fit a qint64.
constexpr qint32 Less = SizeOperator::IsLessThan;
constexpr qint32 More = SizeOperator::IsGreaterThan;

// The limits as the globals hold them, true meaning an upper limit. The defaults are the values
// expected after a reset, so a case can leave out the limit it doesn't fill.
struct Limits {
    qint64 size1 = 0;
    bool upper1 = false;
    qint64 size2 = 0;
    bool upper2 = false;
    bool operator==(const Limits&) const = default;
};

// Lets gtest print both limits in readable form when a case fails.
void PrintTo(const Limits& l, std::ostream* os) {
    *os << l.size1 << (l.upper1 ? "/less " : "/more ") << l.size2 << (l.upper2 ? "/less" : "/more");
}

struct SizeCase {
    const char* what;
    CriteriaSnapshot rows;
    Limits expected;
};

// Units step by 1024, so 1.5 KB gives 1536 and 8 GB gives 8589934592, which needs 64 bits. A row
// whose value is 0 doesn't use up its limit: the 5 KB row after it still lands in the first one,
// as 5120.
TEST(SetFileSize, FillsTheLimitsFromTheShownSizeRows) {
    // The ends of the range that oversized input must stop at. 1e400 is beyond even a double, and
    // converting an out-of-range double to an integer is undefined in C++, so the value has to be
    // clamped first.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const SizeCase cases[] = {
        {"K counts bytes", makeRows({sizeRow("3", SizeUnit::K, Less)}), {3, true}},
        {"KB", makeRows({sizeRow("1", SizeUnit::KB, Less)}), {1024, true}},
        {"MB is 1024 KB", makeRows({sizeRow("2", SizeUnit::MB, More)}), {2097152, false}},
        {"GB is 1024 MB", makeRows({sizeRow("1", SizeUnit::GB, More)}), {1073741824, false}},
        {"beyond 32 bits", makeRows({sizeRow("8", SizeUnit::GB, Less)}), {8589934592, true}},
        {"a fraction", makeRows({sizeRow("1.5", SizeUnit::KB, Less)}), {1536, true}},
        {"a fraction of a byte is dropped",
         makeRows({sizeRow("2.9", SizeUnit::K, Less)}),
         {2, true}},
        {"an unknown unit counts bytes", makeRows({sizeRow("3", 9, Less)}), {3, true}},
        {"an unknown operator is a lower limit",
         makeRows({sizeRow("3", SizeUnit::K, 5)}),
         {3, false}},
        {"a negative limit is active", makeRows({sizeRow("-1", SizeUnit::K, Less)}), {-1, true}},
        {"0 leaves the slot to the next row",
         makeRows({sizeRow("0", SizeUnit::K, Less), sizeRow("5", SizeUnit::KB, More)}),
         {5120, false}},
        {"text that is no number is no limit",
         makeRows({sizeRow("abc", SizeUnit::GB, Less)}),
         {0, true}},
        {"rows 2 and 4",
         makeRows({otherRow(), sizeRow("1", SizeUnit::K, Less), otherRow(),
                   sizeRow("2", SizeUnit::K, More)}),
         {1, true, 2, false}},
        {"a third row is ignored",
         makeRows({sizeRow("1", SizeUnit::K, Less), sizeRow("2", SizeUnit::K, Less),
                   sizeRow("3", SizeUnit::K, More)}),
         {1, true, 2, true}},
        {"a removed row counts for nothing",
         makeRows({otherRow(), sizeRow("1", SizeUnit::K, Less)}, 1),
         {}},
        {"no size row", makeRows({nameRow("x")}), {}},
        {"huge values saturate", makeRows({sizeRow("1e400", SizeUnit::GB, Less)}), {max, true}},
        {"huge digit strings saturate",
         makeRows({sizeRow("99999999999999999999", SizeUnit::K, Less)}),
         {max, true}},
        {"huge negative values saturate",
         makeRows({sizeRow("-1e400", SizeUnit::GB, More)}),
         {min, false}},
    };
    for (const SizeCase& c : cases) {
        resetSlots();
        // The return value is false for every case here, whether or not a limit was set, so it
        // says nothing about success.
        EXPECT_FALSE(GlobalMethods::SetFileSize(c.rows)) << c.what;
        using namespace GlobalProperties;
        // The extra parentheses keep the commas in the braces from being read as further macro
        // arguments.
        EXPECT_EQ((Limits{FileSize1, SizeOperator1, Filesize2, SizeOperator2}), c.expected)
            << c.what;
    }
}

} // namespace
