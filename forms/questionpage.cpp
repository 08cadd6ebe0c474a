// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "questionpage.h"

#include "forms/windowdefinitions.h"
#include "quiz/quiztable.h"
#include "windowkit/controls.h"
#include "windowkit/optionbutton.h"
#include "windowkit/runtimeerror.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

namespace {
// The quiz table's strings are read as Latin-1, one character per byte, so a UTF-8 accent put in
// the table would show as two characters.
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// Where a question stands on its page: its label's and its group's Top, and their tab indexes.
struct QuestionPlace
{
    int labelTop;
    int frameTop;
    int labelTabIndex;
    int frameTabIndex;
};

// A question page's controls, in twips, but for its texts: its questions and answers are the quiz
// table's, one place a question in the order of their Label1 indexes.
struct PageDefinition
{
    int left; // of every label and group
    quiz::Table<QuestionPlace> questions;
    // The tab index of each answer, by its Option1 index.
    quiz::Table<int> answerTabIndexes;
    // In the last group; above the rows it overlaps (deliberate behaviour overlapping-rows).
    windowkit::ControlDefinition button;
    int buttonTabIndex;
};

// Labels and groups as wide and high on both pages; rows 360 twips apart, so consecutive rows
// overlap by 15 (deliberate behaviour overlapping-rows).
constexpr QSize kLabelSize{7575, 495};
constexpr QSize kFrameSize{7815, 1695};
constexpr QRect answerRect(int row)
{
    return {120, 120 + 360 * (row - 1), 7575, 375};
}

// clang-format off
constexpr QuestionPlace kFirstPageQuestions[] = {
    // label top, frame top, tab indexes
    {240,  480,  0,  1},
    {2280, 2760, 11, 6},
    {4560, 4920, 17, 12},
    {6720, 7080, 23, 18},
    {8880, 9240, 29, 24},
};
// Page 2 sits 120 twips further left and 240 higher; its last label comes after its button in
// the tab order.
constexpr QuestionPlace kSecondPageQuestions[] = {
    {0,    240,  0,  1},
    {2040, 2520, 11, 6},
    {4320, 4680, 17, 12},
    {6480, 6840, 23, 18},
    {8640, 9000, 30, 24},
};
// clang-format on
// The same on both pages: the first question's rows are visited 1, 3, 4, 2 (deliberate behaviour
// tab-order-as-defined).
constexpr int kAnswerTabIndexes[] = {2,  5,  3,  4,  7,  8,  9,  10, 13, 14,
                                     15, 16, 19, 20, 21, 22, 25, 26, 27, 28};

const PageDefinition &pageDefinition(int page)
{
    static const PageDefinition pages[] = {
        {120,
         kFirstPageQuestions,
         kAnswerTabIndexes,
         {"Command1", {6240, 240, 1215, 495}, nullptr, "Next"},
         30},
        {0,
         kSecondPageQuestions,
         kAnswerTabIndexes,
         {"Command1", {6000, 240, 1455, 495}, nullptr, "Finish - Tabulate Score"},
         29},
    };
    return pages[page == 1 ? 0 : 1];
}

// A row of a table that has it, or run-time error 340.
template <typename Row> const Row &rowOf(quiz::Table<Row> table, int index)
{
    if (index < 0 || std::size_t(index) >= table.size()) {
        throw windowkit::RuntimeError(
            windowkit::errors::kControlArrayElementMissing,
            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    return table[std::size_t(index)];
}

// An element of one of the page's control arrays, or run-time error 340 for an index past it.
template <typename Control> Control *element(const std::vector<QPointer<Control>> &array, int index)
{
    if (index < 0 || std::size_t(index) >= array.size()) {
        throw windowkit::RuntimeError(
            windowkit::errors::kControlArrayElementMissing,
            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    return array[std::size_t(index)];
}
} // namespace

QuestionPage::QuestionPage(windowkit::WindowHost &host, int page)
    : windowkit::Window(host, forms::windowDefinition(page == 1 ? forms::WindowId::FirstPage
                                                                : forms::WindowId::SecondPage)),
      m_page(page), m_questionLabels(std::size_t(quiz::questionCount(page))),
      m_answerGroups(m_questionLabels.size()), m_answerButtons(std::size_t(quiz::answerCount(page)))
{}

windowkit::OptionButton *QuestionPage::answerButton(int index) const
{
    return element(m_answerButtons, index);
}

QLabel *QuestionPage::questionLabel(int index) const
{
    return element(m_questionLabels, index);
}

QGroupBox *QuestionPage::answerGroup(int index) const
{
    return element(m_answerGroups, index);
}

bool QuestionPage::isAnswerSelected(int index)
{
    load();
    windowkit::OptionButton *button = answerButton(index);
    if (!button)
        throw windowkit::objectVariableNotSet();
    return button->isChecked();
}

void QuestionPage::createControls(QWidget *client)
{
    const PageDefinition &page = pageDefinition(m_page);
    std::vector<std::pair<int, QWidget *>> tabOrder;

    // Labels first, so that the groups lie above the parts of the labels they cover.
    for (int k = 0; k < int(m_questionLabels.size()); ++k) {
        const QuestionPlace &place = rowOf(page.questions, k);
        QLabel *label =
            windowkit::createLabel(client, windowkit::arrayElementName(QStringLiteral("Label1"), k),
                                   text(quiz::question(m_page, k).text));
        windowkit::placeTwips(*this, label, {QPoint(page.left, place.labelTop), kLabelSize});
        tabOrder.emplace_back(place.labelTabIndex, label);
        m_questionLabels[std::size_t(k)] = label;
    }

    for (int k = 0; k < int(m_answerGroups.size()); ++k) {
        const QuestionPlace &place = rowOf(page.questions, k);
        auto *frame = new QGroupBox(client);
        frame->setObjectName(windowkit::arrayElementName(QStringLiteral("Frame1"), k));
        // Opaque, as a frame is: it hides the part of the label above that it covers.
        frame->setAutoFillBackground(true);
        // A screen reader announces the question with its answers; the frame shows no title.
        frame->setAccessibleName(text(quiz::question(m_page, k).text));
        windowkit::placeTwips(*this, frame, {QPoint(page.left, place.frameTop), kFrameSize});
        tabOrder.emplace_back(place.frameTabIndex, frame);
        m_answerGroups[std::size_t(k)] = frame;

        for (int row = 1; row <= quiz::rowCount(m_page, k); ++row) {
            const quiz::Answer &answer = quiz::answerInRow(m_page, k, row);
            auto *option = new windowkit::OptionButton(text(answer.caption), frame);
            option->setObjectName(
                windowkit::arrayElementName(QStringLiteral("Option1"), answer.index));
            windowkit::placeTwips(*this, option, answerRect(row));
            tabOrder.emplace_back(rowOf(page.answerTabIndexes, answer.index), option);
            m_answerButtons.at(std::size_t(answer.index)) = option;
        }
    }

    // Created last in the last group: above the rows it overlaps (deliberate behaviour
    // overlapping-rows).
    m_doneButton = windowkit::createCommandButton(*this, m_answerGroups.back(), page.button);
    tabOrder.emplace_back(page.buttonTabIndex, m_doneButton);
    connect(m_doneButton, &QPushButton::clicked, this, guarded([this] { Command1_Click(); }));

    std::sort(tabOrder.begin(), tabOrder.end());
    QWidget *previous = nullptr;
    for (const auto &[tabIndex, control] : tabOrder) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    m_answerButtons.front()->setFocus();
}

void QuestionPage::Command1_Click()
{
    emit done();
}

} // namespace forms
