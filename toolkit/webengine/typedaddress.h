// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tk::webengine {

// The one rule for every address the browser may open, typed or reached from a page: pages of
// the web, data pages and the engine's blank pages. Never script run in the page on show, a local
// file (the program reads none), the engine's own pages or another program's scheme, which the
// desktop would hand to that program.
inline bool isOpenable(const QUrl &url)
{
    static const QStringList openable = {"http", "https", "data", "about"};
    if (!url.isValid() || !openable.contains(url.scheme()))
        return false;
    if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        url.host().isEmpty())
        return false;
    return true;
}

// The address a text typed into the address box stands for, or an invalid QUrl where it stands
// for nothing the window may open. Text that names its scheme is taken as it is; anything else
// is a host or address without one, as browsers complete it (http).
inline QUrl typedAddress(const QString &typed)
{
    // "name:" starts a scheme unless a port follows it: "localhost:8080/" is a host.
    static const QRegularExpression scheme(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text);
    return isOpenable(url) ? url : QUrl();
}

} // namespace tk::webengine
