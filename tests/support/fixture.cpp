// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/fixture.h"

#include "support/scriptedbrowser.h"

#include <QApplication>
#include <QWidget>

// Sets up a program with its error reporter and browser factory in place before any window is
// started, then drives it through the free walkTo(); the helpers below look at the whole
// application's top-level widgets, not one fixture's.
ProgramFixture::ProgramFixture(forms::Addresses addresses)
    : ProgramFixture(nullptr, std::move(addresses))
{}

ProgramFixture::ProgramFixture(std::unique_ptr<browser::WebBrowserFactory> browsers,
                               forms::Addresses addresses)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    program = std::make_unique<app::Program>(std::move(addresses));
    program->run().setErrorReporter(
        [this](const windowkit::RuntimeError &error) { reports.append(error); });
    program->browsers().setFactory(browsers ? std::move(browsers) : scriptedBrowsers());
}

ProgramFixture::~ProgramFixture() = default;

void ProgramFixture::start()
{
    program->start();
}

bool ProgramFixture::walkTo(State state, const QList<int> &rows)
{
    // Without Form1 the program counts as not started; a later walk goes on from where the last
    // one ended.
    if (!program->peek(QStringLiteral("Form1")))
        start();
    return ::walkTo(*program, state, rows);
}

int livingTopLevels()
{
    // Widgets given to deleteLater() would otherwise still be counted until an event loop ran.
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
    // activeWindow() is a top-level widget, so a child passed in is compared by its window().
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}
