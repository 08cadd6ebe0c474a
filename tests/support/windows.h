// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The program's windows as the tests know them. Written out here, not taken from the program's
// own table, so that a wrong definition shows; one row a window of forms::WindowId, checked while
// compiling.
#include "forms/windowdefinitions.h"

#include <QList>
#include <QMetaType>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace app {
class Program;
}
namespace tk {
class Window;
}

// The states of a run, in the order it goes through them, one button each.
enum class State
{
    Intro,
    FirstPage,
    SecondPage,
    Result,
    Store
};

Q_DECLARE_METATYPE(State)

struct ProgramWindow
{
    forms::WindowId id;
    const char *name;  // the window's name: its object name and its slot's
    const char *role;  // what the tests' rows call it
    State shown;       // the state it first shows in
    bool child;        // inside the frame
    QSize clientTwips; // as defined
    QRect
        buttonTwips; // the button that leads on from its state, in its client area; empty for none
};

// Every window, in the order a run loads them.
const QList<ProgramWindow> &programWindows();
QStringList windowNames();
const ProgramWindow &programWindow(const QString &name);
// The window in front at a state.
const ProgramWindow &windowAt(State state);
QString stateName(State state);

// The window of that name, its slot filled first if it is empty.
windowkit::Window &windowNamed(app::Program &program, const QString &name);
