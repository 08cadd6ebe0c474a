// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/walk.h"

#include "support/quizshape.h"

#include "app/program.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "windowkit/optionbutton.h"

#include <QPushButton>
#include <QTest>

// Moves the program from state to state by sending mouse clicks to its own widgets. walkTo repeats
// stepOn, which asks currentState which window shows and clicks the button that leads on, after
// answerPage has filled in a question page. No state is kept here: it is read anew from the
// windows' visibility around each step, which is how a click that changed nothing is noticed.
void click(QAbstractButton *button)
{
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QWidget *clickAt(QWidget *window, const QPoint &pos)
{
    QWidget *target = window->childAt(pos);
    // A point on the window's bare area has no child, so nothing is clicked. mouseClick takes the
    // point in the target's own coordinates, hence the mapping.
    if (target)
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
    return target;
}

void answerPage(forms::QuestionPage &page, const QList<int> &rows)
{
    for (int question = 0; question < shape::questionsOn(page.page()); ++question) {
        // value() gives 0 past the end of the list, so a short or empty list leaves the remaining
        // questions unanswered.
        if (const int row = rows.value(question))
            click(page.answerButton(shape::indexInRow(page.page(), question, row)));
    }
}

QList<int> selectedAnswers(forms::QuestionPage &page)
{
    QList<int> selected;
    for (int index = 0; index < shape::answersOn(page.page()); ++index) {
        if (page.answerButton(index)->isChecked())
            selected << index;
    }
    return selected;
}

std::optional<State> currentState(app::Program &program)
{
    // Goes from the last state back to the first, so that the furthest one wins where several
    // windows are visible.
    for (State state :
         {State::Store, State::Result, State::SecondPage, State::FirstPage, State::Intro}) {
        const windowkit::Window *window = program.peek(QString::fromLatin1(windowAt(state).name));
        if (window && window->isVisible())
            return state;
    }
    return std::nullopt;
}

bool stepOn(app::Program &program, const QList<int> &rows)
{
    const std::optional<State> state = currentState(program);
    if (!state)
        return false;
    switch (*state) {
    case State::Intro:
        click(program.intro().takeTestButton());
        return true;
    case State::FirstPage:
        answerPage(program.firstPage(), rows.mid(shape::firstQuestionOf(1), shape::questionsOn(1)));
        click(program.firstPage().doneButton());
        return true;
    case State::SecondPage:
        answerPage(program.secondPage(),
                   rows.mid(shape::firstQuestionOf(2), shape::questionsOn(2)));
        click(program.secondPage().doneButton());
        return true;
    case State::Result:
        click(program.result().helpButton());
        return true;
    case State::Store:
        return false;
    }
    return false;
}

bool walkTo(app::Program &program, State state, const QList<int> &rows)
{
    // From Intro to Result this takes three steps; already at the target, it clicks nothing. The
    // test for a state that lies behind relies on the order of State's values.
    for (std::optional<State> now = currentState(program); now != state;) {
        if (!now || *now > state || !stepOn(program, rows))
            return false;
        const std::optional<State> next = currentState(program);
        if (next == now)
            return false; // the step failed: the program is ending
        now = next;
    }
    return true;
}
