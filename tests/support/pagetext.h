// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/enginewait.h"

#include <QString>
#include <QTest>
#include <QWebEnginePage>

#include <memory>

// The text a page shows, as the engine gives it; for engine tests only.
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
