/*
 * Checks splitting a string into fields numbered from 1, and comparing strings without regard to
 * letter case.
 */
#include "platform/fw/Text.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(FwText, RowsInOneStringSplitAtTheSeparator) {
    struct Case {
        QString s;
        int count;
        QStringList fields; // fields 1..count+1, the last one past the end
    };
    // The empty string has 0 fields; the other rows have one more than their separators, so a lone
    // separator gives two empty fields.
    const Case cases[] = {
        {"", 0, {""}},
        {"a", 1, {"a", ""}},
        {"a\rb\rc", 3, {"a", "b", "c", ""}},
        {"a\r", 2, {"a", "", ""}},
        {"\r", 2, {"", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::CountFields(c.s, "\r"), c.count) << c.s.toStdString();
        for (int n = 1; n <= c.fields.size(); ++n)
            EXPECT_EQ(fw::NthField(c.s, "\r", n), c.fields[n - 1]) << c.s.toStdString() << n;
        EXPECT_EQ(fw::NthField(c.s, "\r", 0), "");
    }
}

TEST(FwText, ComparisonIgnoresLetterCase) {
    EXPECT_TRUE(fw::textEquals("Macintosh HD", "macintosh hd"));
    EXPECT_TRUE(fw::textEquals("ÄRGER", "ärger"));
    EXPECT_TRUE(fw::textEquals("", ""));
    // Only letter case is ignored: a trailing space still makes the texts differ.
    EXPECT_FALSE(fw::textEquals("home", "home "));
}
