// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

#include <array>

// The quiz content: both pages' questions and answers with their points and places, and the
// legend of the score bands. The pages and the result window are built from these tables.
namespace quiz {

inline constexpr int kPages = 2;
inline constexpr int kQuestionsPerPage = 5;
inline constexpr int kRowsPerQuestion = 4;
inline constexpr int kAnswersPerPage = kQuestionsPerPage * kRowsPerQuestion;

struct Question
{
    int page;       // 1 or 2
    int number;     // 1 to 10, as the text starts
    int labelIndex; // Label1 and Frame1 index on its page
    const char *text;
};

struct Answer
{
    int page;
    int question; // 1 to 10
    int index;    // Option1 index on its page
    int row;      // 1 (top) to 4 (bottom) inside its group
    int points;
    int tabIndex;
    const char *caption;
};

// What differs between the two pages; the rest of the layout is shared (below).
struct PageLayout
{
    int page;
    int left; // of every label and group
    std::array<int, kQuestionsPerPage> labelTop;
    std::array<int, kQuestionsPerPage> frameTop;
    std::array<int, kQuestionsPerPage> labelTabIndex;
    std::array<int, kQuestionsPerPage> frameTabIndex;
    const char *buttonCaption;
    QRect button; // in twips, inside the last group
    int buttonTabIndex;
};

inline constexpr int kLabelWidth = 7575;
inline constexpr int kLabelHeight = 495;
inline constexpr int kFrameWidth = 7815;
inline constexpr int kFrameHeight = 1695;

// An answer's row inside its group, in twips; consecutive rows overlap by 15 twips
// (ARCHITECTURE.md, deliberate behaviour overlapping-rows).
constexpr QRect answerRect(int row)
{
    return {120, 120 + 360 * (row - 1), 7575, 375};
}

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

// One row of the result window's legend and the rating its band gives.
struct LegendBand
{
    int index; // Label2 and Label1 index
    int top;
    const char *range;       // Label2
    const char *description; // Label1
    int descriptionTabIndex;
    int rangeTabIndex;
    RatingTest test;
    const char *rating;
};

// In twips; their top is the band's.
inline constexpr QRect kRangeLabel{120, 0, 495, 375};
inline constexpr QRect kDescriptionLabel{720, 0, 6855, 495};

const std::array<Question, kPages * kQuestionsPerPage> &questions();
const std::array<Answer, kPages * kAnswersPerPage> &answers();
const std::array<LegendBand, 5> &legend();

// Throw std::out_of_range for a page, index or row that does not exist.
const PageLayout &pageLayout(int page);
const Question &question(int page, int labelIndex);
const Answer &answer(int page, int index);
const Answer &answerInRow(int page, int labelIndex, int row);

} // namespace quiz
