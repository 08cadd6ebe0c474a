#pragma once

// Driving the question pages as the user does: clicking answers and buttons.
#include "support/answersets.h"
#include "support/fixture.h"

#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "toolkit/optionbutton.h"

#include <QPushButton>
#include <QTest>

// Clicks what lies at a point of a window, as the mouse would: the topmost control there.
// Returns it, or null where there is none.
inline QWidget *clickAt(QWidget *window, const QPoint &pos)
{
    QWidget *target = window->childAt(pos);
    if (target)
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
    return target;
}

// Clicks one answer per question of a page by row; row 0 leaves the question unanswered.
inline void answerPage(QuestionPage &page, const QList<int> &rows)
{
    for (int question = 0; question < 5; ++question) {
        if (const int row = rows.value(question))
            ProgramFixture::click(page.answerButton(indexInRow(question, row)));
    }
}

// From the start up to the result window, answering the ten questions by row.
inline void takeTheQuiz(ProgramFixture &program, const QList<int> &rows)
{
    WindowSlots &w = *program.windows;
    program.start();
    ProgramFixture::click(w.intro().takeTestButton());
    answerPage(w.firstPage(), rows.mid(0, 5));
    ProgramFixture::click(w.firstPage().nextButton());
    answerPage(w.secondPage(), rows.mid(5, 5));
    ProgramFixture::click(w.secondPage().nextButton());
}

// The Option1 indexes selected on a page.
inline QList<int> selectedAnswers(QuestionPage &page)
{
    QList<int> selected;
    for (int index = 0; index < 20; ++index) {
        if (page.answerButton(index)->isChecked())
            selected << index;
    }
    return selected;
}
