// What the catalog iterator's tests share: its end code and a reference made from a path.
#pragma once

#include "search/filesys/Ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fixture {

constexpr std::int32_t kNoMoreItems = -1417;

inline Filesys::Ref refOf(const std::string& path) {
    auto ref = Filesys::OSReference(platform::catalog::FileItem::fromPath(path));
    EXPECT_TRUE(ref.has_value()) << path;
    return ref ? *ref : Filesys::Ref();
}

} // namespace fixture
