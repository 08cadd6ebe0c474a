#pragma once

// Driving the question pages as the user does: clicking answers and buttons.
#include "support/answersets.h"
#include "support/fixture.h"

#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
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
            ProgramFixture::click(page.Option1(indexInRow(question, row)));
    }
}

// From the start up to the result window, answering the ten questions by row.
inline void takeTheQuiz(ProgramFixture &program, const QList<int> &rows)
{
    Slots &w = *program.windows;
    program.start();
    ProgramFixture::click(w.form1().Command1());
    answerPage(w.form2(), rows.mid(0, 5));
    ProgramFixture::click(w.form2().Command1());
    answerPage(w.form3(), rows.mid(5, 5));
    ProgramFixture::click(w.form3().Command1());
}

// The Option1 indexes selected on a page.
inline QList<int> selectedAnswers(QuestionPage &page)
{
    QList<int> selected;
    for (int index = 0; index < 20; ++index) {
        if (page.Option1(index)->isChecked())
            selected << index;
    }
    return selected;
}
