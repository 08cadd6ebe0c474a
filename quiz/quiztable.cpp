// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "quiztable.h"

#include <stdexcept>
#include <string>

namespace quiz {

namespace {
// Page, number, Label1 index, text.
constexpr std::array<Question, kPages * kQuestionsPerPage> kQuestions{{
    {1, 1, 0, "1. What is your idea of a romantic evening at home?"},
    {1, 2, 1,
     "2. When your significant other comes home from work after a hard day and tells you their "
     "back is sore do you..."},
    {1, 3, 2,
     "3.The only parking spot available puts your significant other precariously over a mud "
     "puddle, do you..."},
    {1, 4, 3, "4. What do you look for in an ideal mate?"},
    {1, 5, 4, "5. Is your favorite romantic movie..."},
    {2, 6, 0,
     "6. When your mate asks you, \"Do you think he/she is prettier/more handsome than me?\" Do "
     "you answer"},
    {2, 7, 1, "7. Last year for Valentine's Day you gave your mate..."},
    {2, 8, 2, "8. When you first met your significant other, was your first impression..."},
    {2, 9, 3, "9. Is your significant others favorite TV show..."},
    {2, 10, 4,
     "10. When your significant other asks if you two will be together forever, do you answer..."},
}};

// Page, question, Option1 index, row, points, tab index, caption. Each answer's points follow
// from its row: 3, 2, 1, 0 from the top down.
constexpr std::array<Answer, kPages * kAnswersPerPage> kAnswers{{
    {1, 1, 0, 1, 3, 2, "A $300 bottle of champagne and a candelit dinner."},
    {1, 1, 1, 2, 2, 5, "A $50 bottle of champagne, and a home-cooked candelit dinner."},
    {1, 1, 2, 3, 1, 3, "A six pack of beer, takeout and romantic movie rentals."},
    {1, 1, 3, 4, 0, 4, "A bottle of Wild Turkey, buffalo wings, and a bon-fire in the back yard."},
    {1, 2, 7, 1, 3, 10,
     "Immediately grab the massage oils, light some aroma therapy candles, put on some soothing "
     "jazz, and proceed with a four hour massage."},
    {1, 2, 4, 2, 2, 7,
     "Set them down in a chair and proceed to rub their neck and shoulders for thirty minutes."},
    {1, 2, 6, 3, 1, 9, "Hand them a glass of wine and suggest they call the chiropractor."},
    {1, 2, 5, 4, 0, 8,
     "Give them an axe and tell them that nothing will get those knots out like a good 'ol round "
     "of wood splitting."},
    {1, 3, 8, 1, 3, 13, "Lay down your expensive Armani jacket over the puddle."},
    {1, 3, 11, 2, 2, 16,
     "Immediately back out and drive them to the door to drop them off before parking."},
    {1, 3, 9, 3, 1, 14, "Hold their hand to help them jump across."},
    {1, 3, 10, 4, 0, 15, "Start hooting, and cheering like it is a sporting event. \"Jump, Jump\""},
    {1, 4, 15, 1, 3, 22, "Sensitivity"},
    {1, 4, 12, 2, 2, 19, "Sense of Humor"},
    {1, 4, 14, 3, 1, 21, "Intelligence"},
    {1, 4, 13, 4, 0, 20, "Well endowed."},
    {1, 5, 16, 1, 3, 25, "Gone with the Wind"},
    {1, 5, 19, 2, 2, 28, "Sleepless in Seattle"},
    {1, 5, 17, 3, 1, 26, "When Harry Met Sally"},
    {1, 5, 18, 4, 0, 27, "The Brakmor/Dorvatch fight you taped off of pay-per-view"},
    {2, 6, 0, 1, 3, 2, "\"I wouldn't know, I only have eyes for you.\""},
    {2, 6, 1, 2, 2, 5,
     "\"No one is more beautiful than you, you have a certain glow about you that no one could "
     "match.\""},
    {2, 6, 2, 3, 1, 3, "\"Not at all\""},
    {2, 6, 3, 4, 0, 4, "\"Well, hell, I wouldn't kick him/her out of bed.\""},
    {2, 7, 7, 1, 3, 10, "A romantic four-day Caribbean Cruise."},
    {2, 7, 4, 2, 2, 7, "Expensive jewelry"},
    {2, 7, 6, 3, 1, 9, "A dozen roses and a box of chocolates"},
    {2, 7, 5, 4, 0, 8, "Nothing, he/she forgot to remind me."},
    {2, 8, 8, 1, 3, 13, "This is the person I am going to spend the rest of my life with."},
    {2, 8, 11, 2, 2, 16, "He/She is the most beautiful person I have ever seen."},
    {2, 8, 9, 3, 1, 14, "Wow, cute."},
    {2, 8, 10, 4, 0, 15, "I wonder if he/she is too drunk to pass me those peanuts."},
    {2, 9, 15, 1, 3, 22,
     "We don't watch TV, we spend our time talking and gazing into each other's eyes."},
    {2, 9, 12, 2, 2, 19, "The Dating Game (it's where we met.)"},
    {2, 9, 14, 3, 1, 21, "The same as mine."},
    {2, 9, 13, 4, 0, 20, "Jabberlane"},
    {2, 10, 16, 1, 3, 25, "\"Until eternity, our souls are intertwined.\""},
    {2, 10, 19, 2, 2, 28, "\"Until death do us part\""},
    {2, 10, 17, 3, 1, 26, "\"Absolutely, we couldn't be apart.\""},
    {2, 10, 18, 4, 0, 27, "\"Only time will tell\""},
}};

// Page 2 sits 120 twips further left and 240 higher; its last label comes after its button in
// the tab order.
constexpr std::array<PageLayout, kPages> kLayouts{{
    {1,
     120,
     {240, 2280, 4560, 6720, 8880},
     {480, 2760, 4920, 7080, 9240},
     {0, 11, 17, 23, 29},
     {1, 6, 12, 18, 24},
     "Next",
     {6240, 240, 1215, 495},
     30},
    {2,
     0,
     {0, 2040, 4320, 6480, 8640},
     {240, 2520, 4680, 6840, 9000},
     {0, 11, 17, 23, 30},
     {1, 6, 12, 18, 24},
     "Finish - Tabulate Score",
     {6000, 240, 1455, 495},
     29},
}};

// Index, top, range, description, tab indexes, the test that gives the band's rating, rating.
constexpr std::array<LegendBand, 5> kLegend{{
    {0,
     840,
     "30 --",
     "You are perfect! Even Cassanova would be jealous of your romance skills. (please send me "
     "your name and telephone number.)",
     0,
     1,
     {RatingTest::Kind::Equals, 30, 30},
     "Cassonova"},
    {1,
     1680,
     "20-29",
     "You are a budding Cassanova who is very close to perfection. Keep working on your skills and "
     "you will make someone (me) happy someday.",
     2,
     3,
     {RatingTest::Kind::Between, 19, 30},
     "Budding Cassonova"},
    {2,
     2400,
     "10-19",
     "You are an average schlupp who hasn't yet realized thier full romance potential yet. Get to "
     "work!",
     4,
     5,
     {RatingTest::Kind::Between, 9, 20},
     "Average Schlupp"},
    {3,
     3000,
     "1-9",
     "You are a Duffus with some potential. Not all is lost, remedial training is in order.",
     6,
     7,
     {RatingTest::Kind::Between, 0, 10},
     "Potential Dufus"},
    {4,
     3600,
     "0",
     "You are a Royal Duffus. Give it up and find a hobby.",
     8,
     9,
     {RatingTest::Kind::Equals, 0, 0},
     "ROYAL DUFUS"},
}};

// Ends every failed lookup below. The lookups have no return after calling it, which is valid only
// because it never comes back: a version that returned would let them run off their end without a
// reference to give, which is undefined behaviour. As an example, missing("answer", 3, 7) throws
// with the text "answer 7 on page 3".
[[noreturn]] void missing(const char *what, int page, int index)
{
    // The first operand has to be a std::string: adding a character to the bare `const char *`
    // would move the pointer instead of joining text.
    throw std::out_of_range(std::string(what) + ' ' + std::to_string(index) + " on page " +
                            std::to_string(page));
}
} // namespace

// The reference is to a constant table with static lifetime, so callers may keep it. Entries run
// by page, then by label index.
const std::array<Question, kPages * kQuestionsPerPage> &questions()
{
    return kQuestions;
}

// Entries run by page, question and row, so a position in the array is not an `Option1` index: the
// entry at position 4 is page 1's index 7. Use answer() to find one by index.
const std::array<Answer, kPages * kAnswersPerPage> &answers()
{
    return kAnswers;
}

// The order, best band first, matters to two callers: the result window stacks its legend labels
// in it, and runRatingTests runs the tests in it, where the last test that holds decides the
// rating.
const std::array<LegendBand, 5> &legend()
{
    return kLegend;
}

// Pages count from 1, and the search compares the stored page number rather than using it as an
// array position, so 0 or 3 matches nothing and throws. scoringOrder relies on that throw to check
// its own argument.
const PageLayout &pageLayout(int page)
{
    for (const PageLayout &layout : kLayouts) {
        if (layout.page == page)
            return layout;
    }
    // A layout is found by page alone; the 0 only fills the index place in the message.
    missing("layout", page, 0);
}

// Label indexes start again at 0 on each page, so both arguments are needed: question(1, 0) is
// number 1 and question(2, 0) is number 6. Each pair occurs once in the table, and a new entry
// must keep it so, because the first match wins.
const Question &question(int page, int labelIndex)
{
    for (const Question &q : kQuestions) {
        if (q.page == page && q.labelIndex == labelIndex)
            return q;
    }
    missing("question", page, labelIndex);
}

// Turns an `Option1` index into its answer, which is how pageSubtotal gets the points of a
// selected button. Indexes run from 0 to 19 on each page without repeating; answer(1, 7) is
// question 2, row 1, worth 3 points.
const Answer &answer(int page, int index)
{
    for (const Answer &a : kAnswers) {
        if (a.page == page && a.index == index)
            return a;
    }
    missing("answer", page, index);
}

// Finds an answer by where it is seen rather than by its `Option1` index. createControls uses it
// to fill the groups from the top down, and scoringOrder to list the indexes in that same order.
const Answer &answerInRow(int page, int labelIndex, int row)
{
    // Answers carry the question's number in the whole quiz, not its label index, so the label is
    // translated first. For page 2, label 1, row 2 the number is 7, and the match is index 4 with
    // 2 points. A wrong page or label index already throws here, as a missing question.
    const int number = question(page, labelIndex).number;
    for (const Answer &a : kAnswers) {
        if (a.page == page && a.question == number && a.row == row)
            return a;
    }
    // Only a row outside 1 to 4 gets this far.
    missing("row", page, row);
}

} // namespace quiz
