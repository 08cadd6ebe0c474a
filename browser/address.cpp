// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "address.h"

#include <QString>
#include <QUrl>

namespace browser {

bool isOpenable(const QUrl &url)
{
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid())
        return false;
    if (web)
        return !url.host().isEmpty();
    // Of the engine's own pages only the blank ones (a frame's inline page is about:srcdoc).
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc");
    return scheme == QLatin1String("data");
}

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether `text` starts with a scheme: a letter, then letters, digits, "+", "-" or ".", then a
// colon that no port follows ("localhost:8080/" is a host). Scanned by hand: the start routine
// checks the addresses with it, and a regular expression would load and compile PCRE into every
// start for this alone.
bool startsWithScheme(const QString &text)
{
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return false;
    qsizetype colon = 1;
    while (colon < text.size() &&
           (isAsciiLetter(text[colon]) || isAsciiDigit(text[colon]) || text[colon] == u'+' ||
            text[colon] == u'-' || text[colon] == u'.'))
        ++colon;
    if (colon == text.size() || text[colon] != u':')
        return false;
    qsizetype end = colon + 1;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    const bool port = end > colon + 1 && (end == text.size() || text[end] == u'/');
    return !port;
}
} // namespace

QUrl typedAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(startsWithScheme(text) ? text : QStringLiteral("http://") + text);
    return isOpenable(url) ? url : QUrl();
}

} // namespace browser
