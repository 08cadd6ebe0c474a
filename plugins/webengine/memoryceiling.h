// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace webengine {

// The most memory a page's renderer may take for its data, for a machine with that much
// physical memory: half of it, not above 8 GiB, not below 1 GiB; what is left keeps the machine
// usable (deliberate behaviour renderer-memory-ceiling).
qint64 rendererMemoryCeiling(qint64 physicalBytes);
// The ceiling for this machine.
qint64 rendererMemoryCeiling();

// Holds the process to the ceiling: its data limit (RLIMIT_DATA, which counts every private
// writable mapping) is lowered to it, never raised. False where the process is not ours to
// limit (it has gone, or the sandbox keeps it from us).
bool holdToMemoryCeiling(qint64 pid, qint64 ceilingBytes);

} // namespace webengine
