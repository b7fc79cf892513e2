/*
 * Rethrows the exception being handled to find its type; with none, `throw;` ends the program.
 */
#include "platform/fw/ErrorText.h"

#include <exception>

namespace fw {

QByteArray currentErrorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QByteArray(e.what());
    } catch (...) {
        return QByteArrayLiteral("unknown error");
    }
}

} // namespace fw
