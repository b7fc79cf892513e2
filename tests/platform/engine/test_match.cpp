// The compiled request on single entries: name folding and normalisation, negation, and the
// bounds of the date and size ranges.
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::engine;

namespace {

TEST(EngineMatch, NameConditions) {
    struct Case {
        const char* text;
        NameOp op;
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"report", NameOp::Contains, "Quarterly REPORT.pdf", true},
        {"REPORT", NameOp::Contains, "report", true},
        {"report", NameOp::Contains, "repor", false},
        {"report", NameOp::Is, "Report", true},
        {"report", NameOp::Is, "reports", false},
        {"report", NameOp::DoesNotContain, "report.txt", false},
        {"report", NameOp::DoesNotContain, "notes.md", true},
        {"", NameOp::DoesNotContain, "anything", true}, // no text: no condition
        {"", NameOp::Is, "anything", true},
        // Compared in NFC, letter case folded: either spelling of é, any case.
        {"caf\xc3\xa9", NameOp::Contains, "CAFE\xcc\x81.txt", true},
        {"cafe\xcc\x81", NameOp::Contains, "caf\xc3\xa9", true},
        {"\xc3\x89t\xc3\xa9", NameOp::Is, "\xc3\xa9T\xc3\x89", true},
        {"cafe", NameOp::Contains, "cafe\xcc\x81.txt", false}, // é is not e plus an accent
        {"cafe", NameOp::DoesNotContain, "caf\xc3\xa9", true},
        {"\xc3\xa4", NameOp::Contains, "report.txt", false}, // a non-ASCII text, an ASCII name
        {"k", NameOp::Is, "\xe2\x84\xaa", true},             // KELVIN SIGN folds to k
        {"a", NameOp::Contains,
         "\xff"
         "a\xfe",
         true}, // not UTF-8: tested as decoded
        {"xyz", NameOp::Contains, std::string(254, 'a') + "Z", false},
        {"az", NameOp::Contains, std::string(254, 'a') + "Z", true},
    };
    for (const Case& c : cases) {
        Request request;
        request.name = c.text;
        request.nameOp = c.op;
        EXPECT_EQ(Matcher(request).acceptsName(c.name), c.accepted)
            << '"' << c.text << "\" " << int(c.op) << " \"" << c.name << '"';
    }
}

TEST(EngineMatch, RangesHoldTheirBounds) {
    Request request;
    request.modified = TimeRange{true, 1000, 2000};
    request.size = SizeRange{true, 10, 20};
    const Matcher matcher(request);
    EXPECT_EQ(matcher.statFields(), std::uint32_t(FieldModified | FieldSize));

    struct Case {
        std::int64_t sec;
        std::uint32_t nsec;
        std::uint64_t size;
        bool accepted;
    };
    const Case cases[] = {
        {1000, 0, 10, true},         // both lower bounds
        {2000, 999999999, 20, true}, // the whole upper second counts
        {999, 999999999, 15, false}, {2001, 0, 15, false},
        {1500, 0, 9, false},         {1500, 0, 21, false},
    };
    for (const Case& c : cases) {
        Hit hit;
        hit.path = "/x/file";
        hit.nameOffset = 3;
        hit.have = FieldModified | FieldSize;
        hit.modified = Time{c.sec, c.nsec};
        hit.size = c.size;
        EXPECT_EQ(matcher.accepts(hit), c.accepted) << c.sec << "." << c.nsec << " " << c.size;
    }
    Hit unstatted; // without the fields the conditions need, no match
    unstatted.path = "/x/file";
    EXPECT_FALSE(matcher.accepts(unstatted));
}

} // namespace
