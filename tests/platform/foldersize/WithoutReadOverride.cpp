/*
 * Starts a worker thread, clears two bits in its effective capability set, then runs the callback
 * there, joining before the outcome is read.
 */
#include "WithoutReadOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

bool dropReadOverride() {
    // Pid 0 means the calling thread; version 3 spreads its capability bits over two data
    // elements.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~bits;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

bool runWithoutReadOverride(const std::function<void()>& fn) {
    bool dropped = false;
    std::thread worker([&] {
        dropped = dropReadOverride();
        if (dropped) fn();
    });
    worker.join();
    return dropped;
}
