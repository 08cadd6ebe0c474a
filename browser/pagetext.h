// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// What a web page writes, made safe to show or to log: pure functions on Qt Core alone, used by
// the program and by the engine plugin alike.
#include <QString>

namespace browser {

namespace pagetext {
// Bidirectional embeddings, overrides and isolates: they reorder the text around them.
inline bool reorders(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

inline bool breaksLine(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}
} // namespace pagetext

// A page's text as one line that shows what it says, for a caption: control characters and line
// and paragraph separators become spaces; characters that reorder the text around them, and
// halves of characters, are dropped. An ordinary title comes back as it is.
inline QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            line += c;
            line += text.at(++i);
        } else if (c.isSurrogate() || pagetext::reorders(c.unicode())) {
            continue;
        } else {
            line += pagetext::breaksLine(c) ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return line;
}

// A page's text as one line of a log: control characters, separators, reordering characters and
// halves of characters written as escapes (\n, \u001b, \u2028), cut after `limit` characters.
inline QString escapedLine(const QString &text, qsizetype limit = 300)
{
    QString line;
    qsizetype i = 0;
    for (; i < text.size() && line.size() < limit; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            line += c;
            line += text.at(++i);
        } else if (c == QLatin1Char('\n')) {
            line += QLatin1String("\\n");
        } else if (c == QLatin1Char('\\')) {
            line += QLatin1String("\\\\");
        } else if (c.isSurrogate() || pagetext::reorders(c.unicode()) || pagetext::breaksLine(c)) {
            line += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            line += c;
        }
    }
    if (i < text.size())
        line += QStringLiteral("...");
    return line;
}

} // namespace browser
