// Runs one query through the program's own search code, as a search thread runs it: the
// criteria rows a user would fill in, the criteria slots filled as a launch fills them, then the
// own route (Filesys, the volume thread's) or the kit route (the folder thread's), every
// candidate through the match test into the hit list. Prints the hits' paths, one a line; the
// hit count and the peak memory go to stderr.
#include "Query.h"

#include "app/GlobalProperties.h"
#include "criteria/Criteria.h"
#include "criteria/CriteriaRows.h"
#include "platform/catalog/FileItem.h"
#include "platform/paths/PathBytes.h"
#include "search/Launch.h"
#include "search/Routes.h"
#include "search/SearchRun.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

using Row = CriteriaSnapshot::Row;

Row kindRow(qint32 kind, qint32 op) {
    Row r;
    r.kind = kind;
    r.operatorIndex = op;
    return r;
}

// The rows a user fills in for the query.
CriteriaSnapshot rowsFor(const bench::Query& q) {
    std::array<Row, CriteriaRows::RowCount> rows{};
    int n = 0;
    if (!q.name.empty()) {
        Row r = kindRow(CriterionKind::Name, q.nameIs ? NameOperator::Is : NameOperator::Contains);
        r.nameText = QString::fromStdString(q.name);
        rows[size_t(n++)] = r;
    }
    if (q.sizeAbove) {
        // "Is greater than" keeps its limit, so the limit is the first byte count above.
        Row r = kindRow(CriterionKind::Size, SizeOperator::IsGreaterThan);
        r.sizeText = QString::number(q.sizeBytes + 1);
        r.sizeUnit = SizeUnit::K;
        rows[size_t(n++)] = r;
    }
    if (q.withinDays > 0) {
        Row r = kindRow(CriterionKind::ModificationData, DateOperator::Withinlast);
        r.periodText = QString::number(q.withinDays);
        r.periodUnit = PeriodUnit::Day;
        rows[size_t(n++)] = r;
    }
    if (q.foldersOnly) rows[size_t(n++)] = kindRow(CriterionKind::Folder, 0);
    if (q.noFolders) rows[size_t(n++)] = kindRow(CriterionKind::Folder, 1);
    if (q.aliasesOnly) rows[size_t(n++)] = kindRow(CriterionKind::Alias, 0);
    return CriteriaSnapshot(rows, std::max(n, 1));
}

// What a launch does between taking the rows and starting the thread.
bool fillSlots(const std::shared_ptr<const CriteriaSnapshot>& rows, search::RunSetup& setup) {
    using namespace GlobalProperties;
    search::resetCriteriaSlots();
    quitThread = false;
    SearchRows = rows->visibleRows();
    Hits.clear();
    GlobalMethods::SetFileSize(*rows);
    if (!GlobalMethods::SetString(*rows)) return false;
    setup.rows = rows;
    setup.searchstring1 = searchstring1;
    setup.stringoperator1 = stringoperator1;
    setup.match = std::make_shared<const GlobalMethods::MatchCriteria>(
        GlobalMethods::MatchCriteria::fromSlots());
    return true;
}

long peakMemoryKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

} // namespace

int main(int argc, char** argv) {
    bench::Query q;
    if (!bench::parseQuery(argc, argv, q) || (q.route != "own" && q.route != "kit") ||
        q.modifiedAfter) {
        std::fprintf(stderr,
                     "usage: %s ROOT [--contains T | --is T] [--folders | --no-folders]"
                     " [--aliases] [--size-above BYTES] [--modified-within-days N]"
                     " [--route own|kit] [--quiet]\n",
                     argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);

    search::RunInputs inputs;
    if (!fillSlots(std::make_shared<const CriteriaSnapshot>(rowsFor(q)), inputs.setup)) {
        std::fprintf(stderr, "nothing to search for\n");
        return 2;
    }
    inputs.f = platform::catalog::FileItem::fromPath(q.root);
    if (!inputs.f || !inputs.f->isFolder()) {
        std::fprintf(stderr, "cannot search %s\n", q.root.c_str());
        return 1;
    }
    if (q.route == "own")
        search::runVolumeSearch(inputs);
    else
        search::runFolderSearch(inputs);

    const long long count = GlobalProperties::Hits.count();
    if (!q.quiet) {
        static char outBuf[1 << 20];
        std::setvbuf(stdout, outBuf, _IOFBF, sizeof outBuf);
        for (const QString& path : GlobalProperties::Hits.snapshot().FFiles) {
            const QByteArray bytes = platform::paths::toBytes(path);
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
    }
    std::fprintf(stderr, "hits=%lld maxrss_kb=%ld\n", count, peakMemoryKb());
    return 0;
}
