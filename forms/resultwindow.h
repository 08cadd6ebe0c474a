// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "windowkit/window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace browser {
class Browsers;
}

namespace forms {

class QuestionPages;

// The result window (`Form4`): the score of both question pages, its rating and the legend of
// the bands.
class ResultWindow final : public windowkit::Window
{
    Q_OBJECT

public:
    // Reads the answers of `pages`; readies the engine of `browsers` while the user reads it.
    ResultWindow(windowkit::WindowHost &host, QuestionPages &pages, browser::Browsers &browsers);

    // Null while the window is not loaded.
    QPushButton *helpButton() const { return m_help; } // `Command1`, "Emergency Valentine Help"
    QLabel *scoreLabel() const { return m_score; }     // `Label5`
    QLabel *ratingLabel() const { return m_rating; }   // `Label7`

    // Reports the click on "Emergency Valentine Help"; what follows is the program's to decide.
    void Command1_Click();

signals:
    void helpRequested();

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override;

private:
    void Form_Load();
    // The score label's caption as a number, read afresh on every call.
    double score();

    QuestionPages &m_pages;
    browser::Browsers &m_browsers;
    QPointer<QLabel> m_scoreCaption;  // `Label4`
    QPointer<QLabel> m_score;         // `Label5`
    QPointer<QLabel> m_ratingCaption; // `Label6`
    QPointer<QLabel> m_rating;        // `Label7`
    QPointer<QPushButton> m_help;     // `Command1`
};

} // namespace forms
