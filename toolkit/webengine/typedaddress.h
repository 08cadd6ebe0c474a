#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tk::webengine {

// The address a text typed into the address box stands for, or an invalid QUrl where it stands
// for nothing the window may open. Text that names its scheme is taken as it is; anything else
// is a host or address without one, as browsers complete it (http). Only pages of the web, data
// pages and the blank page open: never script run in the page on show, a local file (the program
// reads none; a path is no address) or another program's scheme handed to the desktop.
inline QUrl typedAddress(const QString &typed)
{
    static const QStringList openable = {"http", "https", "data", "about"};
    // "name:" starts a scheme unless a port follows it: "localhost:8080/" is a host.
    static const QRegularExpression scheme(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text);
    if (!url.isValid() || !openable.contains(url.scheme()))
        return {};
    if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        url.host().isEmpty())
        return {};
    return url;
}

} // namespace tk::webengine
