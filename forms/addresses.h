// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "resources/version.h"

#include <QString>

namespace forms {

// The two web addresses a run works with, decided at start-up (app/commandline.h).
struct Addresses
{
    // The gift store's start page, opened by the browser window; empty: it opens nothing.
    QString store;
    // The maker's web address: shown on the intro window, and the browser window's address box
    // holds it until the load puts the store there.
    QString maker;
};

// The values built in with cmake -DROSEQUILL_STORE_URL=... -DROSEQUILL_MAKER_URL=...
inline Addresses builtInAddresses()
{
    return {QString::fromUtf8(resources::settings::kStoreUrl),
            QString::fromUtf8(resources::settings::kMakerUrl)};
}

} // namespace forms
