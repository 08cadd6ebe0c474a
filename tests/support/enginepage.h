// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/enginewait.h"

#include "browser/webbrowser.h"
#include "forms/browserwindow.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

// What the engine tests read of the engine: for them only, which link Qt WebEngine.

// The engine's view in the browser window.
inline QWebEngineView *view(forms::BrowserWindow &window)
{
    return window.webBrowser()->findChild<QWebEngineView *>();
}

// The text a page shows, as the engine gives it.
inline QString pageText(QWebEnginePage *page)
{
    // The answer may come after we stopped waiting for it.
    auto text = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    page->toPlainText([text, done](const QString &plain) {
        *text = plain;
        *done = true;
    });
    if (!QTest::qWaitFor([&] { return *done; }, kEngineWaitMs))
        return QStringLiteral("(no text came)");
    return *text;
}

// A process's resident memory, as /proc tells it; 0 for one that has gone.
inline qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
