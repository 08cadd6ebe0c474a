// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

namespace windowkit {

// A command button whose caption, where it is wider than the button, wraps at word boundaries
// onto further lines, centred, instead of being cut off at both ends (ARCHITECTURE.md, deliberate
// behaviour wrapping-captions).
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

    // The caption's lines at the button's current size and font: one where it fits.
    QStringList captionLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Enter presses a focused button as space does, without making it the default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect captionRect() const;
};

} // namespace windowkit
