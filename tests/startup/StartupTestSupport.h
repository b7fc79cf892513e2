// Volumes for the start-up tests, as the system would list them.
#pragma once

#include "platform/volumes/Volumes.h"

#include <QString>

// A listed volume: named by its label, or by its mount point when it has none.
inline platform::volumes::VolumeInfo volume(const QString& mountPoint, const QString& label,
                                            bool catalogSearch) {
    platform::volumes::VolumeInfo v;
    v.mountPoint = mountPoint;
    v.label = label;
    v.displayName = label.isEmpty() ? mountPoint : label;
    v.catalogSearch = catalogSearch;
    return v;
}
