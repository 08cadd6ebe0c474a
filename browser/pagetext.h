// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// What a web page writes, made safe to show, to hand to assistive technology or to log: the one
// boundary every text a page controls passes before the program shows or exposes it. Pure
// functions on Qt Core alone, used by the program and by the engine plugin alike.
#include <QString>
#include <QUrl>

namespace browser {

// How a page's text is to be shown.
enum class PageText
{
    // A caption, a name for assistive technology: one line, in the order it is written. Control
    // characters and line and paragraph separators become spaces; characters that reorder the
    // text around them, and halves of characters, go.
    OneLine,
    // A tooltip, a dialog's message: its lines as written, at most kShownLines of them (then a
    // line of an ellipsis, where more would follow); characters that reorder the text, halves of
    // characters and control characters but tabs and line ends go.
    Lines,
    // An address: readable as it is written, but every character that could hide what it says
    // or reorder it (control and format characters, separators, halves of characters, blanks)
    // percent-encoded, as it would be in the address itself.
    Address,
    // A line of a log: control characters, separators, reordering characters and halves of
    // characters written as escapes (\n, \u001b, \u2028), cut after kLogLineLength characters.
    LogLine,
};

inline constexpr int kShownLines = 20;
inline constexpr qsizetype kLogLineLength = 300;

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

// Invisible, or changing how what follows is shown: marks of direction, joiners, spaces of no
// width, and the rest of Unicode's format characters.
inline bool hides(QChar c)
{
    return c.category() == QChar::Other_Format || breaksLine(c) ||
           c.category() == QChar::Separator_Space;
}

inline void percentEncode(QString &out, const QString &characters)
{
    for (const char byte : characters.toUtf8())
        out += QStringLiteral("%%1")
                   .arg(int(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0'))
                   .toUpper();
}

inline QString escape(QChar c)
{
    return QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
}
} // namespace pagetext

// The one way a page's text is shown (see PageText). An ordinary title, message or address
// comes back as it is. `limit` is a log line's length.
inline QString shown(const QString &text, PageText as, qsizetype limit = kLogLineLength)
{
    using namespace pagetext;
    QString out;
    out.reserve(text.size());
    int lines = 1;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        if (as == PageText::LogLine && out.size() >= limit)
            break;
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (as) {
        case PageText::OneLine:
            if (c.isSurrogate() || reorders(c.unicode()))
                continue;
            out += breaksLine(c) ? QChar(QLatin1Char(' ')) : c;
            break;
        case PageText::Lines:
            if (c == QLatin1Char('\n')) {
                if (++lines > kShownLines) {
                    // Cut only where more would follow.
                    if (i + 1 < text.size())
                        out += QStringLiteral("\n\u2026");
                    else
                        out += c;
                    return out;
                }
                out += c;
            } else if (c == QLatin1Char('\t') || c == QLatin1Char('\r')) {
                out += c;
            } else if (!c.isSurrogate() && !reorders(c.unicode()) && !breaksLine(c)) {
                out += c;
            }
            break;
        case PageText::Address:
            if (c.isSurrogate())
                percentEncode(out, QString(QChar(0xFFFD)));
            else if (hides(c) || c == QLatin1Char(' '))
                percentEncode(out, QString(c));
            else
                out += c;
            break;
        case PageText::LogLine:
            if (c == QLatin1Char('\n'))
                out += QLatin1String("\\n");
            else if (c == QLatin1Char('\\'))
                out += QLatin1String("\\\\");
            else if (c.isSurrogate() || reorders(c.unicode()) || breaksLine(c))
                out += escape(c);
            else
                out += c;
            break;
        }
    }
    if (as == PageText::LogLine && i < text.size())
        out += QStringLiteral("...");
    return out;
}

// An address as the program shows it: without user info, where a page could write any host's
// name in front of the real one; its host in the ASCII form of the name system (punycode), where
// letters of another script could pass for a known name; and the rest as PageText::Address has
// it.
inline QString shownAddress(const QUrl &url)
{
    const QUrl address = url.adjusted(QUrl::RemoveUserInfo);
    QString text = address.toDisplayString();
    const QString host = address.host();
    const QString ascii = address.host(QUrl::FullyEncoded);
    if (host != ascii) {
        const qsizetype at = text.indexOf(host);
        if (at >= 0)
            text.replace(at, host.size(), ascii);
    }
    return shown(text, PageText::Address);
}

// The characters PageText::OneLine takes out of a page's text (`breaks` false) or turns into
// spaces (`breaks` true), as the body of a character class of a regular expression of the
// page's own script language, code unit by code unit: for what the engine shows of a page
// without the program (the names of its documents), cleaned inside the page.
inline QString oneLineCharacters(bool breaks)
{
    QString ranges;
    int first = -1;
    const auto taken = [breaks](char16_t c) {
        return breaks ? pagetext::breaksLine(QChar(c)) : pagetext::reorders(c);
    };
    for (int c = 0; c <= 0x10000; ++c) {
        const bool in = c < 0x10000 && taken(char16_t(c));
        if (in && first < 0)
            first = c;
        if (!in && first >= 0) {
            ranges += pagetext::escape(QChar(first)) + QLatin1Char('-') +
                      pagetext::escape(QChar(c - 1));
            first = -1;
        }
    }
    return ranges;
}

} // namespace browser
