#include "optionbutton.h"

#include "wrappedtext.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tk {

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    // Screen readers get the whole caption, however it is wrapped on screen.
    setAccessibleName(caption);
}

QRect OptionButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

QStringList OptionButton::captionLines() const
{
    return wrapText(text(), font(), captionRect().width());
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void OptionButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    // Qt leaves only the focused button of an exclusive set in the tab order; the tab order of
    // our windows visits every option button.
    if (QWidget *container = parentWidget()) {
        for (auto *option : container->findChildren<OptionButton *>(Qt::FindDirectChildrenOnly))
            option->setFocusPolicy(Qt::FocusPolicy(option->focusPolicy() | Qt::TabFocus));
    }
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect text = drawWrappedLines(painter, *this, captionRect(), captionLines(),
                                        Qt::AlignLeft, QPalette::WindowText);
    if (hasFocus() && !text.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = text.adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace tk
