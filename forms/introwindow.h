// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "windowkit/window.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

namespace forms {

// The intro window (`Form1`): invites the user to take the quiz.
class IntroWindow final : public windowkit::Window
{
    Q_OBJECT

public:
    // `makerAddress` is the text of Label4.
    IntroWindow(windowkit::WindowHost &host, QString makerAddress);

    // "Take the Test" (`Command1`); null while the window is not loaded.
    QPushButton *takeTestButton() const { return m_takeTest; }

    // Reports the click on "Take the Test"; what follows is the program's to decide.
    void Command1_Click();

signals:
    void takeTestRequested();

protected:
    void createControls(QWidget *client) override;

private:
    QString m_makerAddress;
    QPointer<QPushButton> m_takeTest;
};

} // namespace forms
