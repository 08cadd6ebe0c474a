// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "addressbox.h"

#include <QComboBox>
#include <QKeyEvent>

namespace forms {

AddressBox::AddressBox(QWidget *parent, const QString &text) : m_box(new QComboBox(parent))
{
    setParent(m_box);
    m_box->setEditable(true);
    // Enter opens the text exactly as typed: see ARCHITECTURE.md, deliberate behaviour
    // address-box-watched.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setCompleter(nullptr);
    m_box->setEditText(text);
    // On the box, not its line edit (deliberate behaviour address-box-watched).
    m_box->installEventFilter(this);
}

bool AddressBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty())
            emit keyPress(text.at(0));
    }
    return false;
}

} // namespace forms
