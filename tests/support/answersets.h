// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Answer sets with the score and rating they must give, shared by the rule tests and the
// window tests. Rows are written out here, not taken from the quiz table, so that a wrong
// table shows.
#include <QList>
#include <QString>
#include <QTest>

#include <iterator>

// Row (1 at the top, worth 3 points, to 4 at the bottom, worth 0) of each Option1 index; the
// same on both pages. 0 for an index not written here.
inline int rowOfIndex(int index)
{
    static constexpr int rows[] = {1, 2, 3, 4, 2, 4, 3, 1, 1, 3, 4, 2, 2, 4, 3, 1, 1, 3, 4, 2};
    return index >= 0 && index < int(std::size(rows)) ? rows[index] : 0;
}

// The Option1 index in a row of the question with that Label1/Frame1 index: group k holds 4k to
// 4k+3.
inline int indexInRow(int question, int row)
{
    for (int index = 4 * question; index < 4 * question + 4; ++index) {
        if (rowOfIndex(index) == row)
            return index;
    }
    return -1;
}

struct AnswerSet
{
    const char *name;
    QList<int> rows; // a row for each question from the first on, every one; 0 leaves it unanswered
    QString total;
    QString rating;
};

inline const QList<AnswerSet> &answerSets()
{
    static const QList<AnswerSet> sets = {
        {"all top rows", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "30", "Cassonova"},
        {"all bottom rows", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, "0", "ROYAL DUFUS"},
        {"nothing answered", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0", "ROYAL DUFUS"},
        {"one zero-point answer only", {0, 0, 0, 0, 4, 0, 0, 0, 0, 0}, "0", "ROYAL DUFUS"},
        {"29: one second row", {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, "29", "Budding Cassonova"},
        {"20", {1, 1, 1, 1, 1, 2, 3, 3, 3, 4}, "20", "Budding Cassonova"},
        {"19", {1, 1, 1, 1, 1, 3, 3, 3, 3, 4}, "19", "Average Schlupp"},
        {"10 with gaps", {2, 2, 2, 2, 2, 4, 4, 0, 4, 0}, "10", "Average Schlupp"},
        {"9 on the second page only", {0, 0, 0, 0, 0, 1, 1, 1, 4, 0}, "9", "Potential Dufus"},
        {"1", {4, 4, 4, 4, 4, 0, 0, 3, 0, 0}, "1", "Potential Dufus"},
        {"first page only", {1, 1, 1, 2, 3, 0, 0, 0, 0, 0}, "12", "Average Schlupp"},
        {"first page all zero-point", {4, 4, 4, 4, 4, 1, 1, 1, 1, 2}, "14", "Average Schlupp"},
        {"second page all zero-point", {1, 1, 1, 1, 1, 4, 4, 4, 4, 4}, "15", "Average Schlupp"},
        {"mixed with gaps", {3, 0, 2, 0, 1, 0, 4, 1, 2, 0}, "11", "Average Schlupp"},
    };
    return sets;
}

// A column "page" with a row for each question page.
inline void addPageRows()
{
    QTest::addColumn<int>("page");
    QTest::newRow("page 1") << 1;
    QTest::newRow("page 2") << 2;
}

inline void addAnswerSetRows()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rating");
    for (const AnswerSet &set : answerSets())
        QTest::newRow(set.name) << set.rows << set.total << set.rating;
}
