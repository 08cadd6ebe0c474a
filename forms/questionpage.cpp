// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "questionpage.h"

#include "forms/windowdefinitions.h"
#include "quiz/quiztable.h"
#include "toolkit/controls.h"
#include "toolkit/optionbutton.h"
#include "toolkit/runtimeerror.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

void place(const tk::Window &window, QWidget *control, const quiz::TwipsRect &r)
{
    tk::placeTwips(window, control, r.left, r.top, r.width, r.height);
}

// Where each control array starts among the kept controls, in the order they are built.
constexpr int kFirstQuestionLabel = 0;
constexpr int kFirstAnswerGroup = kFirstQuestionLabel + quiz::kQuestionsPerPage;
constexpr int kFirstAnswerButton = kFirstAnswerGroup + quiz::kQuestionsPerPage;
constexpr int kNextButton = kFirstAnswerButton + quiz::kAnswersPerPage;
} // namespace

QuestionPage::QuestionPage(tk::WindowHost &host, int page)
    : tk::Window(host, forms::windowDefinition(page == 1 ? forms::WindowId::FirstPage
                                                         : forms::WindowId::SecondPage)),
      m_page(page)
{}

template <typename Control> Control *QuestionPage::element(int first, int size, int index)
{
    client();
    if (index < 0 || index >= size) {
        throw tk::RuntimeError(
            tk::errors::kControlArrayElementMissing,
            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    return control<Control>(first + index);
}

tk::OptionButton *QuestionPage::answerButton(int index)
{
    return element<tk::OptionButton>(kFirstAnswerButton, quiz::kAnswersPerPage, index);
}

QLabel *QuestionPage::questionLabel(int index)
{
    return element<QLabel>(kFirstQuestionLabel, quiz::kQuestionsPerPage, index);
}

QGroupBox *QuestionPage::answerGroup(int index)
{
    return element<QGroupBox>(kFirstAnswerGroup, quiz::kQuestionsPerPage, index);
}

QPushButton *QuestionPage::nextButton()
{
    return control<QPushButton>(kNextButton);
}

void QuestionPage::createControls(QWidget *client)
{
    const quiz::PageLayout &layout = quiz::pageLayout(m_page);
    std::array<QLabel *, quiz::kQuestionsPerPage> questionLabels{};
    std::array<QGroupBox *, quiz::kQuestionsPerPage> answerGroups{};
    std::array<tk::OptionButton *, quiz::kAnswersPerPage> answerButtons{};
    std::vector<std::pair<int, QWidget *>> tabOrder;

    // Labels first, so that the groups lie above the parts of the labels they cover.
    for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
        QLabel *label = tk::createLabel(client, tk::arrayElementName(QStringLiteral("Label1"), k),
                                        text(quiz::question(m_page, k).text));
        place(*this, label,
              {layout.left, layout.labelTop[k], quiz::kLabelWidth, quiz::kLabelHeight});
        tabOrder.emplace_back(layout.labelTabIndex[k], label);
        questionLabels[std::size_t(k)] = label;
    }

    for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
        auto *frame = new QGroupBox(client);
        frame->setObjectName(tk::arrayElementName(QStringLiteral("Frame1"), k));
        // Opaque, as a frame is: it hides the part of the label above that it covers.
        frame->setAutoFillBackground(true);
        // A screen reader announces the question with its answers; the frame shows no title.
        frame->setAccessibleName(text(quiz::question(m_page, k).text));
        place(*this, frame,
              {layout.left, layout.frameTop[k], quiz::kFrameWidth, quiz::kFrameHeight});
        tabOrder.emplace_back(layout.frameTabIndex[k], frame);
        answerGroups[std::size_t(k)] = frame;

        for (int row = 1; row <= quiz::kRowsPerQuestion; ++row) {
            const quiz::Answer &answer = quiz::answerInRow(m_page, k, row);
            auto *option = new tk::OptionButton(text(answer.caption), frame);
            option->setObjectName(tk::arrayElementName(QStringLiteral("Option1"), answer.index));
            place(*this, option, quiz::answerRect(row));
            tabOrder.emplace_back(answer.tabIndex, option);
            answerButtons[std::size_t(answer.index)] = option;
        }
    }

    // Created last in the last group: above the rows it overlaps (deliberate behaviour 5).
    QPushButton *next = tk::createCommandButton(answerGroups.back(), QStringLiteral("Command1"),
                                                text(layout.buttonCaption));
    place(*this, next, layout.button);
    tabOrder.emplace_back(layout.buttonTabIndex, next);
    connect(next, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));

    for (QWidget *control : questionLabels)
        keepControl(control);
    for (QWidget *control : answerGroups)
        keepControl(control);
    for (QWidget *control : answerButtons)
        keepControl(control);
    keepControl(next);

    std::sort(tabOrder.begin(), tabOrder.end());
    QWidget *previous = nullptr;
    for (const auto &[tabIndex, control] : tabOrder) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    answerButtons.front()->setFocus();
}

void QuestionPage::Command1_Click()
{
    emit nextRequested();
}
