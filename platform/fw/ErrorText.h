// Names the error being handled, for the one log line written where an error is dropped.
#pragma once

#include <QByteArray>

namespace fw {

// The what() of the exception being handled, or "unknown error" for one that is no
// std::exception. Call it only inside a catch block.
QByteArray currentErrorText();

} // namespace fw
