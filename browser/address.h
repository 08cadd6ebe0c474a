// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

class QString;
class QUrl;

namespace browser {

// The one rule for every address the browser may open, typed or reached from a page: pages of
// the web, data pages and the engine's blank pages. Never script run in the page on show, a local
// file (the program reads none), the engine's own pages or another program's scheme, which the
// desktop would hand to that program.
bool isOpenable(const QUrl &url);

// The address a text typed into the address box stands for, or an invalid QUrl where it stands
// for nothing the window may open. Text that names its scheme is taken as it is; anything else
// is a host or address without one, as browsers complete it (http).
QUrl typedAddress(const QString &typed);

} // namespace browser
