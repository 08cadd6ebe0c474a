// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/fixture.h"

#include "support/scriptedbrowser.h"

#include <QApplication>
#include <QWidget>

// Sets up a program for one test and tells how its windows stand. The shorter constructor passes a
// null factory on, which the other replaces with the scripted browsers; error reporter and factory
// are both in place before start() can be called. The two counts take in the top-level widgets of
// the whole application, not those of one fixture.
ProgramFixture::ProgramFixture(rq::Addresses addresses)
    : ProgramFixture(nullptr, std::move(addresses))
{}

ProgramFixture::ProgramFixture(std::unique_ptr<tk::WebBrowserFactory> browsers,
                               rq::Addresses addresses)
{
    // Otherwise Qt would quit the application as soon as a test closed its last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    program = std::make_unique<Program>(std::move(addresses));
    program->run().setErrorReporter(
        [this](const tk::RuntimeError &error) { reports.append(error); });
    program->run().setBrowserFactory(browsers ? std::move(browsers) : scriptedBrowsers());
}

ProgramFixture::~ProgramFixture() = default;

void ProgramFixture::start()
{
    program->start();
}

bool ProgramFixture::walkTo(State state, const QList<int> &rows)
{
    if (!program->peek(QStringLiteral("Form1")))
        start();
    return ::walkTo(*program, state, rows);
}

int livingTopLevels()
{
    // deleteLater() waits for the event loop; delivering its events now keeps widgets already
    // given up out of the count.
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
    // The active window is a top-level one, so a child widget is compared by the window it sits
    // in.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}
