// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/walk.h"
#include "support/windows.h"

#include "app/program.h"
#include "windowkit/run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QTest>

#include <memory>

// A fresh program for each test: its own run and windows, run-time error reports recorded
// instead of shown.
class ProgramFixture
{
public:
    // On the run's addresses, as the command line and settings would give them. The browser
    // controls are stand-ins on the default script (scriptedbrowser.h), unless `browsers` makes
    // others: stand-ins of the test's own, or the engine from the build tree.
    explicit ProgramFixture(forms::Addresses addresses = forms::builtInAddresses());
    explicit ProgramFixture(std::unique_ptr<browser::WebBrowserFactory> browsers,
                            forms::Addresses addresses = forms::builtInAddresses());
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture &) = delete;
    ProgramFixture &operator=(const ProgramFixture &) = delete;

    // The start: show the intro window, as the start routine does.
    void start();

    // From wherever the program is (started first, if it is not) on to `state`, answering the
    // pages it passes by `rows` (answersets.h); false where it cannot get there.
    bool walkTo(State state, const QList<int> &rows = {});

    // The window of that name, its slot filled first if it is empty.
    windowkit::Window &window(const QString &name) { return windowNamed(*program, name); }
    windowkit::Run &run() { return program->run(); }
    browser::Browsers &browsers() { return program->browsers(); }

    static void click(QAbstractButton *button) { ::click(button); }

    std::unique_ptr<app::Program> program;
    QList<windowkit::RuntimeError> reports;
};

// The window, loaded first: its controls are there, unless the load failed.
template <typename Kind> Kind &loaded(Kind &window)
{
    window.load();
    return window;
}

// Top-level widgets still alive once every window object is gone, deleted or not yet.
int livingTopLevels();

// Qt ends the program when the last visible top-level window closes.
int visibleTopLevels();

// Waits until the window holds the keyboard. On Wayland only the compositor hands it out (to a
// window as it maps, or on a click); there QTest::qWaitForWindowActive waits for the window to be
// shown and no longer, and QWidget::isActiveWindow() turns true as the compositor's word comes
// in, before Qt has given the focus to a control. So this waits for the application's own view.
// Long enough for a busy machine: as a fresh suite started, a compositor's word for the first
// window of its run came after more than 5 s.
bool waitForActive(QWidget *window, int timeout = 15000);
