// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The shape of the quiz as the program's table has it: its pages, the questions on each, the
// answers of each question. Tests take every count from here and write none out, so a question
// or an answer added to the table reaches every test that goes through them; what the texts,
// points and places are is written out where they are checked (tst_quiz, tst_pages).
#include "quiz/quiztable.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace shape {

inline int pages()
{
    return quiz::pageCount();
}

// Label1 and Frame1 indexes 0 to this less one.
inline int questionsOn(int page)
{
    return quiz::questionCount(page);
}

// Option1 indexes 0 to this less one.
inline int answersOn(int page)
{
    return quiz::answerCount(page);
}

// Rows 1 to this.
inline int rowsOf(int page, int question)
{
    return quiz::rowCount(page, question);
}

// The questions of every page.
inline int questions()
{
    int count = 0;
    for (int page = 1; page <= pages(); ++page)
        count += questionsOn(page);
    return count;
}

// Where a page's questions start in a list of all questions (an answer set's rows).
inline int firstQuestionOf(int page)
{
    int first = 0;
    for (int before = 1; before < page; ++before)
        first += questionsOn(before);
    return first;
}

// The Option1 index in a row of the question with that Label1 index, as the table has it.
inline int indexInRow(int page, int question, int row)
{
    return quiz::answerInRow(page, question, row).index;
}

// The Label1/Frame1 index of the question whose answer has that Option1 index; -1 for none.
inline int questionOfIndex(int page, int index)
{
    for (const quiz::Answer &answer : quiz::answers()) {
        if (answer.page != page || answer.index != index)
            continue;
        for (const quiz::Question &question : quiz::questions()) {
            if (question.number == answer.question)
                return question.labelIndex;
        }
    }
    return -1;
}

// Every total the table can give: each question adds the points of one of its answers, or
// nothing where it is left unanswered.
inline QList<int> reachableTotals()
{
    QSet<int> totals{0};
    for (const quiz::Question &question : quiz::questions()) {
        QSet<int> next = totals;
        for (const quiz::Answer &answer : quiz::answers()) {
            if (answer.page == question.page && answer.question == question.number) {
                for (int total : totals)
                    next << total + answer.points;
            }
        }
        totals = next;
    }
    QList<int> sorted(totals.cbegin(), totals.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The highest of them.
inline int highestTotal()
{
    return reachableTotals().last();
}

} // namespace shape
