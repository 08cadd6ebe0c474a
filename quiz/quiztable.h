// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <vector>

// The quiz content: the questions of each page, their answers with their points, and the score
// bands with the rating each gives. Everything else follows from these tables: how many pages,
// questions and answers there are, the order the scoring reads the answers in, the totals that
// can occur. Where the windows place them is the windows' own (forms/).
namespace quiz {

struct Question
{
    int page;       // 1 or 2
    int number;     // counted over both pages, as the text starts
    int labelIndex; // Label1 and Frame1 index on its page
    const char *text;
};

struct Answer
{
    int page;
    int question; // the question's number
    int index;    // Option1 index on its page
    int row;      // 1 (top) to the last inside its group
    int points;
    const char *caption;
};

// A rating test of the result window: either x = low, or low < x < high.
struct RatingTest
{
    enum class Kind
    {
        Equals,
        Between
    };
    Kind kind;
    double low;
    double high;
};

// A score band: a row of the result window's legend, and the rating its test gives.
struct Band
{
    int index;               // Label2 and Label1 index
    const char *range;       // Label2
    const char *description; // Label1
    RatingTest test;
    const char *rating;
};

// The rows of a table, in order.
template <typename Row> class Table
{
public:
    template <std::size_t N> constexpr Table(const Row (&rows)[N]) : m_rows(rows), m_size(N) {}
    constexpr const Row *begin() const { return m_rows; }
    constexpr const Row *end() const { return m_rows + m_size; }
    constexpr std::size_t size() const { return m_size; }
    constexpr const Row &operator[](std::size_t i) const { return m_rows[i]; }

private:
    const Row *m_rows;
    std::size_t m_size;
};

Table<Question> questions();
Table<Answer> answers();
Table<Band> bands();

// The shape of the quiz, as the tables have it.
int pageCount();
// Questions on a page: Label1 and Frame1 indexes 0 to this less one.
int questionCount(int page);
// Answers on a page: Option1 indexes 0 to this less one.
int answerCount(int page);
// Answers of the question with that Label1 index: rows 1 to this.
int rowCount(int page, int labelIndex);

// Throw std::out_of_range for a page, index or row that does not exist.
const Question &question(int page, int labelIndex);
const Answer &answer(int page, int index);
const Answer &answerInRow(int page, int labelIndex, int row);

} // namespace quiz
