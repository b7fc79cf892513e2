// The snapshot of the rows: a full, independent copy of what the window shows.
#include "CriteriaTestSupport.h"
#include "criteria/Criteria.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace criteria_test;

// Stands in for the main window: every value differs by row and by field.
class FakeWindowRows : public CriteriaRows {
public:
    // Rows count from 1. Row 1 gives 0 so that a zero kind is among the copied values; the other
    // rows give their own number.
    qint32 kind(int row) const override { return row == 1 ? 0 : row; }
    qint32 operatorIndex(int row) const override { return 10 + row; }
    QString nameText(int row) const override { return QString("name%1").arg(row); }
    QString sizeText(int row) const override { return QString("size%1").arg(row); }
    qint32 sizeUnit(int row) const override { return 20 + row; }
    QString periodText(int row) const override { return QString("period%1").arg(row); }
    qint32 periodUnit(int row) const override { return 30 + row; }
    // Row 4 has no date, so the copy must keep an absent date as absent. The others differ in
    // year, month and day: row 3 gives 3 March 2023.
    std::optional<DateValue> rowDate(int row) const override {
        if (row == 4) return std::nullopt;
        return DateValue(2020 + row, row, row);
    }
    qint32 visibleRows() const override { return shown; }

    // Can be changed after the snapshot is taken, which is how the test tells a copy from a live
    // view.
    qint32 shown = 3;
};

TEST(CriteriaSnapshot, CopiesEveryValueTheCriteriaRead) {
    FakeWindowRows window;
    const CriteriaSnapshot snapshot = CriteriaSnapshot::take(window);
    window.shown = 5; // the window changes after the search has started
    EXPECT_EQ(snapshot.visibleRows(), 3);
    // Rows run from 1 to RowCount inclusive, and hidden ones are copied too: just three are
    // visible here, yet each row is compared.
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        EXPECT_EQ(snapshot.kind(row), window.kind(row));
        EXPECT_EQ(snapshot.operatorIndex(row), window.operatorIndex(row));
        EXPECT_EQ(snapshot.nameText(row), window.nameText(row));
        EXPECT_EQ(snapshot.sizeText(row), window.sizeText(row));
        EXPECT_EQ(snapshot.sizeUnit(row), window.sizeUnit(row));
        EXPECT_EQ(snapshot.periodText(row), window.periodText(row));
        EXPECT_EQ(snapshot.periodUnit(row), window.periodUnit(row));
        EXPECT_EQ(snapshot.rowDate(row), window.rowDate(row));
    }
    EXPECT_TRUE(snapshot.isShown(1));
    EXPECT_TRUE(snapshot.isShown(3));
    EXPECT_FALSE(snapshot.isShown(4));
}

// The name and size rows are read on the test's thread and the date check runs on a second thread
// with its own copy of the rows.
TEST(CriteriaSnapshot, GivesTheSameCriteriaOnTheSearchThread) {
    const CriteriaSnapshot rows =
        makeRows({nameRow("a", NameOperator::DoesNotContain), nameRow("b"),
                  sizeRow("2", SizeUnit::KB, SizeOperator::IsLessThan)});
    // The results land in GlobalProperties, which outlives a single test, so the slots are cleared
    // before anything is built.
    resetSlots();
    ASSERT_TRUE(GlobalMethods::SetString(rows));
    GlobalMethods::SetFileSize(rows);
    // Starts as true, so the false expected below can come only from the thread's answer: no row
    // here is a date row.
    bool available = true;
    std::thread search([copy = rows, &available] {
        available = GlobalMethods::IsModificationDateAvailable(copy);
    });
    // The thread writes to a local variable by reference, so it must be joined before that
    // variable is read or goes out of scope.
    search.join();
    EXPECT_FALSE(available);
    // The "does not contain" row comes first but does not take this slot; the first "contains"
    // row, "b", does.
    EXPECT_EQ(GlobalProperties::searchstring1, "b");
    // 2 KB is counted as 2 * 1024 bytes.
    EXPECT_EQ(GlobalProperties::FileSize1, 2048);
}

} // namespace
