// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "quiztable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quiz {

namespace {
// Page, number, Label1 index, text.
constexpr Question kQuestions[] = {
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
};

// Page, question, Option1 index, row, points, caption. Each answer's points follow from its row:
// 3, 2, 1, 0 from the top down.
constexpr Answer kAnswers[] = {
    {1, 1, 0, 1, 3, "A $300 bottle of champagne and a candelit dinner."},
    {1, 1, 1, 2, 2, "A $50 bottle of champagne, and a home-cooked candelit dinner."},
    {1, 1, 2, 3, 1, "A six pack of beer, takeout and romantic movie rentals."},
    {1, 1, 3, 4, 0, "A bottle of Wild Turkey, buffalo wings, and a bon-fire in the back yard."},
    {1, 2, 7, 1, 3,
     "Immediately grab the massage oils, light some aroma therapy candles, put on some soothing "
     "jazz, and proceed with a four hour massage."},
    {1, 2, 4, 2, 2,
     "Set them down in a chair and proceed to rub their neck and shoulders for thirty minutes."},
    {1, 2, 6, 3, 1, "Hand them a glass of wine and suggest they call the chiropractor."},
    {1, 2, 5, 4, 0,
     "Give them an axe and tell them that nothing will get those knots out like a good 'ol round "
     "of wood splitting."},
    {1, 3, 8, 1, 3, "Lay down your expensive Armani jacket over the puddle."},
    {1, 3, 11, 2, 2,
     "Immediately back out and drive them to the door to drop them off before parking."},
    {1, 3, 9, 3, 1, "Hold their hand to help them jump across."},
    {1, 3, 10, 4, 0, "Start hooting, and cheering like it is a sporting event. \"Jump, Jump\""},
    {1, 4, 15, 1, 3, "Sensitivity"},
    {1, 4, 12, 2, 2, "Sense of Humor"},
    {1, 4, 14, 3, 1, "Intelligence"},
    {1, 4, 13, 4, 0, "Well endowed."},
    {1, 5, 16, 1, 3, "Gone with the Wind"},
    {1, 5, 19, 2, 2, "Sleepless in Seattle"},
    {1, 5, 17, 3, 1, "When Harry Met Sally"},
    {1, 5, 18, 4, 0, "The Brakmor/Dorvatch fight you taped off of pay-per-view"},
    {2, 6, 0, 1, 3, "\"I wouldn't know, I only have eyes for you.\""},
    {2, 6, 1, 2, 2,
     "\"No one is more beautiful than you, you have a certain glow about you that no one could "
     "match.\""},
    {2, 6, 2, 3, 1, "\"Not at all\""},
    {2, 6, 3, 4, 0, "\"Well, hell, I wouldn't kick him/her out of bed.\""},
    {2, 7, 7, 1, 3, "A romantic four-day Caribbean Cruise."},
    {2, 7, 4, 2, 2, "Expensive jewelry"},
    {2, 7, 6, 3, 1, "A dozen roses and a box of chocolates"},
    {2, 7, 5, 4, 0, "Nothing, he/she forgot to remind me."},
    {2, 8, 8, 1, 3, "This is the person I am going to spend the rest of my life with."},
    {2, 8, 11, 2, 2, "He/She is the most beautiful person I have ever seen."},
    {2, 8, 9, 3, 1, "Wow, cute."},
    {2, 8, 10, 4, 0, "I wonder if he/she is too drunk to pass me those peanuts."},
    {2, 9, 15, 1, 3,
     "We don't watch TV, we spend our time talking and gazing into each other's eyes."},
    {2, 9, 12, 2, 2, "The Dating Game (it's where we met.)"},
    {2, 9, 14, 3, 1, "The same as mine."},
    {2, 9, 13, 4, 0, "Jabberlane"},
    {2, 10, 16, 1, 3, "\"Until eternity, our souls are intertwined.\""},
    {2, 10, 19, 2, 2, "\"Until death do us part\""},
    {2, 10, 17, 3, 1, "\"Absolutely, we couldn't be apart.\""},
    {2, 10, 18, 4, 0, "\"Only time will tell\""},
};

// Index, range, description, the test that gives the band's rating, rating.
constexpr Band kBands[] = {
    {0,
     "30 --",
     "You are perfect! Even Cassanova would be jealous of your romance skills. (please send me "
     "your name and telephone number.)",
     {RatingTest::Kind::Equals, 30, 30},
     "Cassonova"},
    {1,
     "20-29",
     "You are a budding Cassanova who is very close to perfection. Keep working on your skills and "
     "you will make someone (me) happy someday.",
     {RatingTest::Kind::Between, 19, 30},
     "Budding Cassonova"},
    {2,
     "10-19",
     "You are an average schlupp who hasn't yet realized thier full romance potential yet. Get to "
     "work!",
     {RatingTest::Kind::Between, 9, 20},
     "Average Schlupp"},
    {3,
     "1-9",
     "You are a Duffus with some potential. Not all is lost, remedial training is in order.",
     {RatingTest::Kind::Between, 0, 10},
     "Potential Dufus"},
    {4,
     "0",
     "You are a Royal Duffus. Give it up and find a hobby.",
     {RatingTest::Kind::Equals, 0, 0},
     "ROYAL DUFUS"},
};

// Ends the lookups below when no row matches. Being [[noreturn]], it lets them finish without a
// return statement, so it has to throw on every path.
[[noreturn]] void missing(const char *what, int page, int index)
{
    // For answer 20 of page 1 the text reads "answer 20 on page 1". When a row is asked for, the
    // number is that row and the question stays unnamed.
    throw std::out_of_range(std::string(what) + ' ' + std::to_string(index) + " on page " +
                            std::to_string(page));
}
} // namespace

// The array becomes a Table through its converting constructor, which takes the row count from the
// array's type. The Table only points at the rows, and these have static storage, so a copy is
// cheap and stays valid for the whole run.
Table<Question> questions()
{
    return kQuestions;
}

// Rows come grouped by question, top row first, not by Option1 index: question 2 has indexes 7, 4,
// 6, 5. A position in this table is therefore no index; answer() finds a row by its index.
Table<Answer> answers()
{
    return kAnswers;
}

// For whole scores from 0 to 30 exactly one band passes. A score of 20 passes the test between 19
// and 30 but not the one between 9 and 20, as both ends are excluded.
Table<Band> bands()
{
    return kBands;
}

// Gives the highest page number, not a count of distinct pages, so pages have to be numbered from
// 1 without a gap.
int pageCount()
{
    int pages = 0;
    for (const Question &q : kQuestions)
        pages = std::max(pages, q.page);
    return pages;
}

// An unknown page gives 0 rather than an exception. scoringOrder() looks up each label index below
// this count, so a page's label indexes must run from 0 without gaps or duplicates.
int questionCount(int page)
{
    int count = 0;
    // The comparison converts to 1 for a match and to 0 otherwise, so the sum is the number of
    // matches.
    for (const Question &q : kQuestions)
        count += q.page == page;
    return count;
}

// Counts across the page's questions: five questions of four answers make 20. An unknown page
// gives 0.
int answerCount(int page)
{
    int count = 0;
    for (const Answer &a : kAnswers)
        count += a.page == page;
    return count;
}

int rowCount(int page, int labelIndex)
{
    // Answers carry the question's number, not its label index, so the index is translated first:
    // label 0 on page 2 is question 6. An unknown label throws here instead of giving a count of
    // 0.
    const int number = question(page, labelIndex).number;
    int count = 0;
    for (const Answer &a : kAnswers)
        count += a.page == page && a.question == number;
    return count;
}

// Label indexes start again at 0 on each page, so only page and index together name a question.
// The reference leads into the static table and stays valid.
const Question &question(int page, int labelIndex)
{
    for (const Question &q : kQuestions) {
        if (q.page == page && q.labelIndex == labelIndex)
            return q;
    }
    missing("question", page, labelIndex);
}

// Option1 indexes restart on each page too: index 7 belongs to question 2 on page 1 and to
// question 7 on page 2.
const Answer &answer(int page, int index)
{
    for (const Answer &a : kAnswers) {
        if (a.page == page && a.index == index)
            return a;
    }
    missing("answer", page, index);
}

// Leads from a place on the page to the answer there: page 1, label 1, row 1 is question 2's top
// answer, with index 7 and 3 points.
const Answer &answerInRow(int page, int labelIndex, int row)
{
    const int number = question(page, labelIndex).number;
    for (const Answer &a : kAnswers) {
        if (a.page == page && a.question == number && a.row == row)
            return a;
    }
    // Only a wrong row gets here, since question() has already thrown for a wrong page or label.
    missing("row", page, row);
}

} // namespace quiz
