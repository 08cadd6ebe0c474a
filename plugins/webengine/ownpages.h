// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/pagetext.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

namespace webengine {

// Why the page area shows a page of our own instead of the one asked for.
enum class Failure
{
    None, // no page of ours: the load went, was given up, or was refused by us
    Refused,
    UnknownHost,
    BrokenOff,
    TimedOut,
    Unreachable,
    Certificate,
    RendererGone,
    StorageFull, // stopped by us: its origin keeps more than its quota
    MemoryFull   // stopped by us: the pages held more of the program's memory than its budget
};

// The failure a load that failed with the engine's network error `code` stands for.
inline Failure loadFailure(int code)
{
    switch (code) {
    case -102: // connection refused
        return Failure::Refused;
    case -105: // name not resolved
    case -137: // name resolution failed
        return Failure::UnknownHost;
    case -100: // connection closed
    case -101: // connection reset
    case -103: // connection aborted
    case -320: // invalid response
    case -324: // empty response
        return Failure::BrokenOff;
    case -7:   // timed out
    case -118: // connection timed out
        return Failure::TimedOut;
    case -3:   // aborted: given up, or refused by us
    case -20:  // blocked by us
    case -27:  // blocked by the response
    case -301: // a scheme we refuse
    case -302: // a scheme no one knows
        return Failure::None;
    default:
        break;
    }
    // An answer of the server's (a status code) shows as it came.
    if (code >= 0)
        return Failure::None;
    if (code <= -200 && code > -300)
        return Failure::Certificate;
    return Failure::Unreachable;
}

struct OwnPage
{
    QString title;
    QString html;
};

// The page of our own for `failure` at `address`: what went wrong in plain words, the address,
// and how to try again.
inline OwnPage ownPage(Failure failure, const QUrl &address)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("webengine::OwnPage", text);
    };
    QString title = tr("Page not opened");
    QString heading = tr("The page could not be opened");
    QString why;
    switch (failure) {
    case Failure::None:
    case Failure::Refused:
        why = tr("The site at this address refused the connection.");
        break;
    case Failure::UnknownHost:
        why = tr("No site with the name in this address could be found.");
        break;
    case Failure::BrokenOff:
        why = tr("The connection to the site broke off before the page came.");
        break;
    case Failure::TimedOut:
        why = tr("The site took too long to answer.");
        break;
    case Failure::Unreachable:
        why = tr("The site at this address could not be reached.");
        break;
    case Failure::Certificate:
        title = tr("Connection not private");
        heading = tr("This connection is not private");
        why = tr("The site could not prove that it is the one in the address, so the page was "
                 "not opened.");
        break;
    case Failure::RendererGone:
        title = tr("Page stopped working");
        heading = tr("This page stopped working");
        why = tr("The part of the program that showed it ended unexpectedly.");
        break;
    case Failure::StorageFull:
    case Failure::MemoryFull:
        break;
    }
    QString again = tr("To try again, type the address into the address box and press Enter.");
    if (failure == Failure::StorageFull) {
        // Trying again would stop it again: what the site keeps stays until the program ends.
        title = tr("Page stopped");
        heading = tr("This page was stopped");
        why = tr("Its site was keeping more data on this computer than this program lets a "
                 "site keep.");
        again = tr("Its pages open again once this program has been closed and started anew.");
    } else if (failure == Failure::MemoryFull) {
        title = tr("Page stopped");
        heading = tr("This page was stopped");
        why = tr("It was holding more of this computer's memory than this program lets the pages "
                 "it shows hold. What it held has been given back.");
        again = tr("To open it again, type the address into the address box and press Enter.");
    }
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>%1</title>"
            "<style>body{font-family:sans-serif;margin:2em;max-width:40em;color:#222}"
            "h1{font-size:1.4em}.address{word-break:break-all;color:#555}</style></head>"
            "<body><h1>%2</h1><p>%3</p><p class=\"address\">%4</p><p>%5</p></body></html>")
            .arg(title.toHtmlEscaped(), heading.toHtmlEscaped(), why.toHtmlEscaped(),
                 browser::shownAddress(address).toHtmlEscaped(), again.toHtmlEscaped());
    return {title, html};
}

} // namespace webengine
