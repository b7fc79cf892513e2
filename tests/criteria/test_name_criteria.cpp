// Filling the five name slots from the shown Name rows, and the move of a positive condition
// into slot 1.
#include "CriteriaTestSupport.h"
#include "criteria/Criteria.h"

#include <gtest/gtest.h>

namespace {

using namespace criteria_test;
// Checks how GlobalMethods::SetString turns a snapshot of the criteria rows into the five global
// name slots, each a text and an operator. Every case resets the slots, passes its rows in, and
// compares the return value and then all five slots. The table fixes three rules: a row can fill
// the free slots before it, a positive condition is swapped into slot 1 when a negative one stands
// there, and rows beyond the shown count are ignored, except row 1.
constexpr qint32 C = NameOperator::Contains;
constexpr qint32 Is = NameOperator::Is;
constexpr qint32 Not = NameOperator::DoesNotContain;

// The defaults describe an unused slot. A table entry lists only the slots it expects to be
// filled, and the rest of the array compares as empty text with operator 0.
struct Slot {
    QString text;
    qint32 op = 0;
    bool operator==(const Slot&) const = default;
};

// gtest finds this overload through the type's namespace and uses it in failure messages. Without
// it a Slot would be printed as raw bytes.
void PrintTo(const Slot& s, std::ostream* os) {
    *os << '"' << s.text.toStdString() << "\"/" << s.op;
}

struct NameCase {
    const char* what;
    CriteriaSnapshot rows;
    bool result;
    std::array<Slot, 5> filled;
};

// Collects the globals into one array, so a single comparison also catches a slot that was written
// by mistake.
std::array<Slot, 5> currentSlots() {
    using namespace GlobalProperties;
    return {{{searchstring1, stringoperator1},
             {searchstring2, stringoperator2},
             {searchstring3, stringoperator3},
             {searchstring4, stringoperator4},
             {searchstring5, stringoperator5}}};
}

// The result is not simply whether a text was found. No Name row at all gives true with empty
// slots, while an empty Name row in first place with no other shown Name row gives false.
TEST(SetString, FillsTheSlotsFromTheShownNameRows) {
    const Row modified = dateRow(CriterionKind::ModificationData, DateOperator::Isexactly);
    const Row created = dateRow(CriterionKind::CreationDate, DateOperator::Isexactly);
    // The second argument of makeRows is the number of shown rows. With 2, a Name row in third
    // place counts as removed. To trace a swap, take "a" with Not in row 1 and "b" with Contains
    // in row 3: they first fill slots 1 and 2, then change places.
    const NameCase cases[] = {
        {"the window as it opens",
         makeRows({nameRow(""), modified, modified, created, created}, 1),
         false,
         {}},
        {"empty name row beside a date row", makeRows({nameRow(""), modified}), false, {}},
        {"no name row at all", makeRows({modified}), true, {}},
        {"one name row", makeRows({nameRow("report")}), true, {{{"report", C}}}},
        {"an empty row writes its operator; the next row refills the slot",
         makeRows({nameRow("", Is), nameRow("x", C)}),
         true,
         {{{"x", C}}}},
        {"an empty row in the middle",
         makeRows({nameRow("a", C), nameRow("", Not), nameRow("c", C)}),
         true,
         {{{"a", C}, {"c", C}}}},
        {"row 3 alone fills slots 1 and 2",
         makeRows({modified, otherRow(), nameRow("abc", C)}),
         true,
         {{{"abc", C}, {"abc", C}}}},
        {"row 5 alone fills slots 1 to 4",
         makeRows({modified, otherRow(), otherRow(), otherRow(), nameRow("e", Is)}),
         true,
         {{{"e", Is}, {"e", Is}, {"e", Is}, {"e", Is}}}},
        {"rows 2 and 4",
         makeRows({modified, nameRow("b", Is), otherRow(), nameRow("d", C)}),
         true,
         {{{"b", Is}, {"d", C}, {"d", C}}}},
        {"five name rows",
         makeRows({nameRow("a", C), nameRow("b", Is), nameRow("c", Not), nameRow("d", Is),
                   nameRow("e", C)}),
         true,
         {{{"a", C}, {"b", Is}, {"c", Not}, {"d", Is}, {"e", C}}}},
        {"a positive condition moves into slot 1",
         makeRows({nameRow("a", Not), otherRow(), nameRow("b", C)}),
         true,
         {{{"b", C}, {"a", Not}}}},
        {"only the first positive condition moves",
         makeRows({nameRow("a", Not), nameRow("b", Not), nameRow("c", Is)}),
         true,
         {{{"c", Is}, {"b", Not}, {"a", Not}}}},
        {"a lone negative condition stays", makeRows({nameRow("a", Not)}), true, {{{"a", Not}}}},
        {"an empty negative row leaves slot 1 empty with its operator",
         makeRows({modified, nameRow("", Not)}),
         true,
         {{{"", Not}}}},
        {"text is taken as typed", makeRows({nameRow(" ÄrGer ")}), true, {{{" ÄrGer ", C}}}},
        {"an operator outside 0 to 2 leaves the slot's operator",
         makeRows({nameRow("a", 7)}),
         true,
         {{{"a", C}}}},
        {"a removed row never fills a slot",
         makeRows({nameRow("a", C), otherRow(), nameRow("hidden", C)}, 2),
         true,
         {{{"a", C}}}},
        {"a removed name row cannot make a search of a date row",
         makeRows({modified, nameRow("hidden", C)}, 1),
         true,
         {}},
        {"row 1 counts whatever the shown count",
         makeRows({nameRow("a", Is)}, 0),
         true,
         {{{"a", Is}}}},
    };
    for (const NameCase& c : cases) {
        // Needed before each case, because SetString can leave a slot's operator alone, as it does
        // for operator 7. A value from the case before would then show up in the comparison.
        resetSlots();
        EXPECT_EQ(GlobalMethods::SetString(c.rows), c.result) << c.what;
        EXPECT_EQ(currentSlots(), c.filled) << c.what;
    }
}

} // namespace
