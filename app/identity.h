// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

namespace app {
// Application name, version, organisation and desktop entry id, from the version resource.
void applyIdentity();
} // namespace app
