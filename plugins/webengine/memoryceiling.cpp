// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "memoryceiling.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace webengine {

namespace {
// Sizes a memory ceiling from sysconf's page figures and, in a separate call, puts one on a
// running process with prlimit.
constexpr qint64 kGiB = qint64(1) << 30;
} // namespace

qint64 rendererMemoryCeiling(qint64 physicalBytes)
{
    // 32 GiB halves to 16 and is cut to 8; 6 GiB gives 3; 0 gives 1.
    return std::clamp(physicalBytes / 2, kGiB, 8 * kGiB);
}

qint64 rendererMemoryCeiling()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for what it cannot tell; the 0 passed then ends at the floor.
    return rendererMemoryCeiling(pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0);
}

bool holdToMemoryCeiling(qint64 pid, qint64 ceilingBytes)
{
    if (pid <= 0 || ceilingBytes <= 0)
        return false;
    struct rlimit limit = {};
    if (prlimit(pid_t(pid), RLIMIT_DATA, nullptr, &limit) != 0)
        return false;
    // RLIM_INFINITY is the largest value: min() keeps any limit already lower.
    const auto ceiling = rlim_t(ceilingBytes);
    // Lowering the soft limit alone would let the process raise it again up to the hard one.
    const struct rlimit lowered = {std::min(limit.rlim_cur, ceiling),
                                   std::min(limit.rlim_max, ceiling)};
    return prlimit(pid_t(pid), RLIMIT_DATA, &lowered, nullptr) == 0;
}

} // namespace webengine
