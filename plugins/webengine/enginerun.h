// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "memorybudget.h"
#include "profiles.h"
#include "storagequota.h"

namespace webengine {

// What the engine's pages of one run share: the profile they are on, what they store and what
// they hold in this process. Held by every browser of the run and by the page that starts the
// engine ahead, so it goes with the run, each profile as its last page goes.
struct EngineRun
{
    Profiles profiles;
    StorageQuota storageQuota;
    MemoryBudget memoryBudget;
};

} // namespace webengine
