// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QComboBox;
class QWidget;

namespace forms {

// The browser window's address box (`cboAddress`, named and placed by the window): an editable
// list of addresses whose typed text never joins the list and is never completed from it, and
// that tells of every key typing a character into it. Lives as long as its box.
class AddressBox final : public QObject
{
    Q_OBJECT

public:
    // Builds the box in `parent`, holding `text`.
    AddressBox(QWidget *parent, const QString &text);

    QComboBox *comboBox() const { return m_box; }

signals:
    // Before the box itself takes the key, which it always does.
    void keyPress(QChar key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_box = nullptr;
};

} // namespace forms
