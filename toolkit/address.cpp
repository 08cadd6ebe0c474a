// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "address.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

namespace tk {

bool isOpenable(const QUrl &url)
{
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid())
        return false;
    if (web)
        return !url.host().isEmpty();
    return scheme == QLatin1String("data") || scheme == QLatin1String("about");
}

QUrl typedAddress(const QString &typed)
{
    // "name:" starts a scheme unless a port follows it: "localhost:8080/" is a host. Typed
    // addresses come one at a time, so the expression is built for each.
    const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text);
    return isOpenable(url) ? url : QUrl();
}

} // namespace tk
