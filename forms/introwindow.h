// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

#include <QString>

class QPushButton;

// The intro window (`Form1`): invites the user to take the quiz.
class IntroWindow final : public tk::Window
{
    Q_OBJECT

public:
    // `makerAddress` is the text of Label4.
    IntroWindow(tk::WindowHost &host, QString makerAddress);

    // "Take the Test" (`Command1`); loads the window if needed.
    QPushButton *takeTestButton();

    // Reports the click on "Take the Test"; what follows is the program's to decide.
    void Command1_Click();

signals:
    void takeTestRequested();

protected:
    void createControls(QWidget *client) override;

private:
    QString m_makerAddress;
};
