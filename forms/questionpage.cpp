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
#include <array>
#include <utility>
#include <vector>

namespace forms {

namespace {
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// An element of one of the page's control arrays, or run-time error 340 for an index past it.
template <typename Control, std::size_t Size>
Control *element(const std::array<QPointer<Control>, Size> &array, int index)
{
    if (index < 0 || std::size_t(index) >= Size) {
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
      m_page(page)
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
    const quiz::PageLayout &layout = quiz::pageLayout(m_page);
    std::vector<std::pair<int, QWidget *>> tabOrder;

    // Labels first, so that the groups lie above the parts of the labels they cover.
    for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
        QLabel *label =
            windowkit::createLabel(client, windowkit::arrayElementName(QStringLiteral("Label1"), k),
                                   text(quiz::question(m_page, k).text));
        windowkit::placeTwips(
            *this, label, {layout.left, layout.labelTop[k], quiz::kLabelWidth, quiz::kLabelHeight});
        tabOrder.emplace_back(layout.labelTabIndex[k], label);
        m_questionLabels[std::size_t(k)] = label;
    }

    for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
        auto *frame = new QGroupBox(client);
        frame->setObjectName(windowkit::arrayElementName(QStringLiteral("Frame1"), k));
        // Opaque, as a frame is: it hides the part of the label above that it covers.
        frame->setAutoFillBackground(true);
        // A screen reader announces the question with its answers; the frame shows no title.
        frame->setAccessibleName(text(quiz::question(m_page, k).text));
        windowkit::placeTwips(
            *this, frame, {layout.left, layout.frameTop[k], quiz::kFrameWidth, quiz::kFrameHeight});
        tabOrder.emplace_back(layout.frameTabIndex[k], frame);
        m_answerGroups[std::size_t(k)] = frame;

        for (int row = 1; row <= quiz::kRowsPerQuestion; ++row) {
            const quiz::Answer &answer = quiz::answerInRow(m_page, k, row);
            auto *option = new windowkit::OptionButton(text(answer.caption), frame);
            option->setObjectName(
                windowkit::arrayElementName(QStringLiteral("Option1"), answer.index));
            windowkit::placeTwips(*this, option, quiz::answerRect(row));
            tabOrder.emplace_back(answer.tabIndex, option);
            m_answerButtons[std::size_t(answer.index)] = option;
        }
    }

    // Created last in the last group: above the rows it overlaps (deliberate behaviour
    // overlapping-rows).
    m_doneButton = windowkit::createCommandButton(m_answerGroups.back(), QStringLiteral("Command1"),
                                                  text(layout.buttonCaption));
    windowkit::placeTwips(*this, m_doneButton, layout.button);
    tabOrder.emplace_back(layout.buttonTabIndex, m_doneButton);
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
