// libFuzzer target: the preferences reader takes any bytes without a crash and only ever
// hands out values inside the ranges its fallbacks promise.
#include "preferences/PreferencesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PreferencesFile::Changes c = PreferencesFile::read(text);

    require(!c.windowLeft || *c.windowLeft >= 1);
    require(!c.windowTop || *c.windowTop >= 1);
    require(!c.resWindowTop || *c.resWindowTop >= 1);
    require(!c.resWindowLeft || *c.resWindowLeft >= 1);
    require(c.resWindowWidth && *c.resWindowWidth > 50);
    require(c.resWindowHeight && *c.resWindowHeight > 50);
    require(c.globalFloating && c.fontBold && c.scanBigFolders && c.showDeleteWarning &&
            c.unfoldTreeList && c.treePage);
    require(!c.fontSizeRow || (*c.fontSizeRow >= 0 && *c.fontSizeRow <= 6));
    require(!c.doubleClickRow || (*c.doubleClickRow >= 0 && *c.doubleClickRow <= 5));
    require(!c.transparencyRow || (*c.transparencyRow >= 0 && *c.transparencyRow <= 3));
    return 0;
}
