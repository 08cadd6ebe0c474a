// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The one way the tests take the program from state to state: as the user does, clicking the
// button of the window in front, and the answers of a page before its button. Answers are given
// by row as in answersets.h: ten rows, questions 1 to 10, 0 leaving a question unanswered.
#include "support/windows.h"

#include <QList>

#include <optional>

class QAbstractButton;
class QPoint;
class QWidget;
namespace forms {
class QuestionPage;
}
namespace app {
class Program;
}

// A mouse click in the middle of a button, as the user gives one. Nothing for a null button.
void click(QAbstractButton *button);

// Clicks what lies at a point of a window, as the mouse would: the topmost control there.
// Returns it, or null where there is none.
QWidget *clickAt(QWidget *window, const QPoint &pos);

// Clicks one answer per question of a page by row.
void answerPage(forms::QuestionPage &page, const QList<int> &rows);

// The Option1 indexes selected on a page.
QList<int> selectedAnswers(forms::QuestionPage &page);

// The state whose window is in front, or none where no window of the run shows.
std::optional<State> currentState(app::Program &program);

// Answers the page in front by `rows` and clicks the button that leads on; false where there is
// no such button (the store, or nothing shown).
bool stepOn(app::Program &program, const QList<int> &rows = {});

// Steps on until the program is in `state`; false where a step leads nowhere (a failing step, or
// a state that lies behind).
bool walkTo(app::Program &program, State state, const QList<int> &rows = {});
