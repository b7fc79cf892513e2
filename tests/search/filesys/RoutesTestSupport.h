// Both search routes over the one engine, driven as the search threads drive them: the catalog
// iterator with a request, and the one-by-one catalog search object with the thread's own folder
// and "does not contain" tests.
#pragma once

#include "FixtureTree.h"

#include "platform/catalog/CatalogSearch.h"
#include "platform/datetime/DateValue.h"
#include "search/Routes.h"
#include "search/filesys/CatInfos.h"
#include "search/filesys/Iterator.h"
#include "search/filesys/Ref.h"
#include "search/filesys/SearchData.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Filesys;
using fixture::kDay;
using fixture::kT0;
using platform::catalog::CatalogSearch;
using platform::catalog::FileItem;

namespace {

// None means that the query has no name condition.
enum class NameOp { None = -1, Contains = 0, Is = 1, DoesNotContain = 2 };
// None leaves the property out of the search, while No asks for entries that lack it.
enum class YesNo { None, Yes, No };

struct Query {
    const char* what;
    NameOp op = NameOp::None;
    QString name;
    YesNo alias = YesNo::None;
    YesNo folder = YesNo::None;
    std::optional<std::pair<std::int64_t, std::int64_t>>
        modified; // [from, to) in seconds since 1970
    std::vector<std::string> find;
};

QDateTime at(std::int64_t secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// The request of the own route, composed as the catalog search threads compose it.
void compose(SearchData& request, const Query& q) {
    // Contains sets the partial name and Is the whole name. DoesNotContain sets both and then
    // negates the request.
    if (q.op == NameOp::Contains || q.op == NameOp::DoesNotContain) request.SetName(q.name, true);
    if (q.op == NameOp::Is || q.op == NameOp::DoesNotContain) request.SetName(q.name, false);
    if (q.op == NameOp::DoesNotContain) request.setNegatedSearch(true);
    if (q.modified) request.SetModificationDateRange(at(q.modified->first), at(q.modified->second));
    // The request is touched only for Yes or No, so that None does not turn into a search for
    // entries without the property.
    if (q.alias != YesNo::None) request.setFindAlias(q.alias == YesNo::Yes);
    if (q.folder != YesNo::None) request.setFindFolder(q.folder == YesNo::Yes);
    request.setTimeout(200);
}

struct RouteResult {
    std::set<std::string> paths;
    int duplicates = 0;
    int batches = 0;
};

RouteResult iteratorRoute(const std::string& root, const Query& q, std::int32_t maxItems = 100) {
    RouteResult out;
    SearchData request;
    compose(request, q);
    const auto ref = OSReference(FileItem::fromPath(root));
    EXPECT_TRUE(ref.has_value());
    auto iterator = ref->NewIterator(true);
    EXPECT_NE(iterator, nullptr);
    // A short or even empty batch does not end the search; only the finished flag or a failed step
    // does. If the iterator could not be opened, the loop is skipped and the result stays empty.
    while (iterator) {
        bool changed = false, finished = false;
        const auto batch = iterator->CatalogSearch(maxItems, &request, 3, 16, changed, finished);
        if (!batch) {
            ADD_FAILURE() << "a step failed: " << iterator->LastErrorCode();
            break;
        }
        ++out.batches;
        EXPECT_LE(batch->Count(), maxItems);
        // Batch items are numbered from 1 to Count().
        for (std::int32_t k = 1; k <= batch->Count(); ++k) {
            const auto r = batch->Ref(k);
            EXPECT_NE(batch->NodeID(k), 0u);
            const auto item = r ? r->FileItem() : std::nullopt;
            // insert reports false for a path already seen, in this batch or an earlier one, and
            // that counts as a duplicate.
            if (item && !out.paths.insert(item->path()).second) ++out.duplicates;
        }
        if (finished) {
            EXPECT_EQ(iterator->LastErrorCode(), -1417);
            break;
        }
    }
    return out;
}

RouteResult kitRoute(const std::string& root, const Query& q) {
    RouteResult out;
    CatalogSearch search;
    if (q.modified) {
        search.ModificationDateStart =
            search::kitSeconds(DateValue::fromSecsSinceEpoch(q.modified->first));
        // The query's end is exclusive, so the last second inside it is passed. For the range kT0
        // to kT0 + kDay that is 1262433600 - 1 = 1262433599.
        search.ModificationDateEnd =
            search::kitSeconds(DateValue::fromSecsSinceEpoch(q.modified->second - 1));
    }
    if (q.alias == YesNo::Yes) {
        // The mask picks the bit to look at and FileFlags the value wanted. For No only the mask
        // is set, and FileFlags keeps its default.
        search.FileFlags = 0x8000;
        search.FileFlagsMask = 0x8000;
    } else if (q.alias == YesNo::No) {
        search.FileFlagsMask = 0x8000;
    }
    EXPECT_TRUE(search.Search(FileItem::fromPath(root), true));
    if (q.op == NameOp::Contains || q.op == NameOp::Is) {
        // The name is set after Search but before the first SearchNext. DoesNotContain sets none
        // here, so all names come back and the loop filters them.
        search.Name = q.name;
        search.PartialName = q.op == NameOp::Contains;
    }
    for (std::int32_t n = search.SearchNext(); n >= 0; n = search.SearchNext()) {
        const auto& item = search.Result();
        // A negative code ends the loop, 0 brings a result, and a positive code brings none but
        // lets the search go on.
        if (n != 0 || !item) continue;
        // What the folder thread tests itself: the folder row and "does not contain".
        if (q.folder != YesNo::None && item->isFolder() != (q.folder == YesNo::Yes)) continue;
        if (q.op == NameOp::DoesNotContain &&
            QString::fromStdString(item->name()).contains(q.name, Qt::CaseInsensitive))
            continue;
        if (!out.paths.insert(item->path()).second) ++out.duplicates;
    }
    return out;
}

// Writes a time as find's date tests accept it: 1262347200 becomes "@1262347200".
inline std::string when(std::int64_t secs) {
    return "@" + std::to_string(secs);
}

} // namespace
