// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/fixture.h"

#include <QApplication>
#include <QWidget>

ProgramFixture::ProgramFixture(rq::Addresses addresses)
{
    tk::runtimeErrors::resetForTesting();
    tk::runtimeErrors::setReporter(
        [this](const tk::RuntimeError &error) { reports.append(error); });
    QGuiApplication::setQuitOnLastWindowClosed(false);
    flow = std::make_unique<QuizFlow>(std::move(addresses));
    windows = &flow->windows();
}

ProgramFixture::~ProgramFixture()
{
    windows = nullptr;
    flow.reset();
    tk::runtimeErrors::setReporter({});
    tk::runtimeErrors::resetForTesting();
}

void ProgramFixture::start()
{
    flow->start();
}

bool ProgramFixture::walkTo(State state, const QList<int> &rows)
{
    if (!windows->peek(QStringLiteral("Form1")))
        start();
    return ::walkTo(*windows, state, rows);
}

int livingTopLevels()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(QApplication::topLevelWidgets().size());
}

int visibleTopLevels()
{
    int visible = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        visible += widget->isVisible();
    return visible;
}

bool waitForActive(QWidget *window, int timeout)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return QTest::qWaitForWindowActive(window, timeout);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}
