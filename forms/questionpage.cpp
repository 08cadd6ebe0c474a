#include "questionpage.h"

#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/optionbutton.h"
#include "toolkit/runtimeerror.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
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

tk::WindowAttributes definition(int page)
{
    tk::WindowAttributes a;
    a.caption = page == 1 ? QStringLiteral("Form2") : QString();
    a.clientTwips = page == 1 ? QSize(8055, 11010) : QSize(7845, 10770);
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    if (page == 2)
        a.icon = rq::heartIcon();
    return a;
}
} // namespace

QuestionPage::QuestionPage(tk::WindowHost &host, int page)
    : tk::Window(host, page == 1 ? QStringLiteral("Form2") : QStringLiteral("Form3"),
                 definition(page)),
      m_page(page)
{}

template <typename Control, std::size_t N>
Control *QuestionPage::element(const std::array<Control *, N> &array, int index)
{
    client();
    if (index < 0 || index >= int(N)) {
        throw tk::RuntimeError(
            tk::errors::kControlArrayElementMissing,
            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    return array[std::size_t(index)];
}

tk::OptionButton *QuestionPage::answerButton(int index)
{
    return element(m_controls.answerButtons, index);
}

QLabel *QuestionPage::questionLabel(int index)
{
    return element(m_controls.questionLabels, index);
}

QGroupBox *QuestionPage::answerGroup(int index)
{
    return element(m_controls.answerGroups, index);
}

QPushButton *QuestionPage::nextButton()
{
    client();
    return m_controls.next;
}

void QuestionPage::createControls(QWidget *client)
{
    const quiz::PageLayout &layout = quiz::pageLayout(m_page);
    Controls &c = m_controls;
    std::vector<std::pair<int, QWidget *>> tabOrder;

    // Labels first, so that the groups lie above the parts of the labels they cover.
    for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
        QLabel *label = tk::createLabel(client, tk::arrayElementName(QStringLiteral("Label1"), k),
                                        text(quiz::question(m_page, k).text));
        place(*this, label,
              {layout.left, layout.labelTop[k], quiz::kLabelWidth, quiz::kLabelHeight});
        tabOrder.emplace_back(layout.labelTabIndex[k], label);
        c.questionLabels[k] = label;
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
        c.answerGroups[k] = frame;

        for (int row = 1; row <= quiz::kRowsPerQuestion; ++row) {
            const quiz::Answer &answer = quiz::answerInRow(m_page, k, row);
            auto *option = new tk::OptionButton(text(answer.caption), frame);
            option->setObjectName(tk::arrayElementName(QStringLiteral("Option1"), answer.index));
            place(*this, option, quiz::answerRect(row));
            tabOrder.emplace_back(answer.tabIndex, option);
            c.answerButtons[std::size_t(answer.index)] = option;
        }
    }

    // Created last in the last group: above the rows it overlaps.
    c.next = tk::createCommandButton(c.answerGroups.back(), QStringLiteral("Command1"),
                                     text(layout.buttonCaption));
    place(*this, c.next, layout.button);
    tabOrder.emplace_back(layout.buttonTabIndex, c.next);
    connect(c.next, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));

    std::sort(tabOrder.begin(), tabOrder.end());
    QWidget *previous = nullptr;
    for (const auto &[tabIndex, control] : tabOrder) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    c.answerButtons.front()->setFocus();
}

void QuestionPage::Command1_Click()
{
    emit nextRequested();
}
