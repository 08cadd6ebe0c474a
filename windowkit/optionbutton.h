// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRadioButton>
#include <QStringList>

namespace windowkit {

// An option button as the program's windows have it: the whole rectangle is the hit area,
// whatever the caption's length, and a caption wider than the button wraps at word boundaries
// onto further lines instead of being cut off. Exclusive among the option buttons of its
// container, as QRadioButton is. While none of them is selected each one is a stop of the tab
// order; once one is, it is the set's only stop and the arrow keys move within the set
// (ARCHITECTURE.md, deliberate behaviours tab-order-as-defined and whole-row-hit-area).
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

    // Where the caption goes: right of the indicator, the button's full height.
    QRect captionRect() const;
    // The caption's lines at the button's current width and font.
    QStringList captionLines() const;

protected:
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTabStops();
};

} // namespace windowkit
