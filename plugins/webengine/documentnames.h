// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWebEngineScript>

namespace webengine {

// The script that keeps the names of a page's documents and frames, as the engine hands them to
// assistive technology, to one line as the program shows a caption (deliberate behaviour
// page-names-cleaned). For every frame of every page of a profile.
QWebEngineScript documentNamesScript();

} // namespace webengine
