#pragma once

#include "toolkit/window.h"

#include <array>

class QLabel;
class QPushButton;
class QuestionPages;
namespace tk {
class Line;
}

// The result window (`Form4`): the score of both question pages, its rating and the legend of
// the bands.
class ResultWindow final : public tk::Window
{
    Q_OBJECT

public:
    ResultWindow(tk::WindowHost &host, QuestionPages &pages);

    // Reports the click on "Emergency Valentine Help"; what follows is the program's to decide.
    void Command1_Click();

    // Each loads the window if needed, and with it the scoring.
    QPushButton *helpButton(); // `Command1`, "Emergency Valentine Help"
    QLabel *scoreLabel();      // `Label5`
    QLabel *ratingLabel();     // `Label7`

signals:
    void helpRequested();

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { Form_Load(); }
    void controlsDestroyed() override { m_controls = {}; }

private:
    void Form_Load();
    // The score label's caption as a number, read afresh on every call.
    double score() const;

    struct Controls
    {
        std::array<QLabel *, 5> bandDescriptions{};
        std::array<QLabel *, 5> bandRanges{};
        tk::Line *legendBottom = nullptr;
        tk::Line *legendTop = nullptr;
        QLabel *scoringCaption = nullptr;
        QLabel *scoreCaption = nullptr;
        QLabel *score = nullptr;
        QLabel *ratingCaption = nullptr;
        QLabel *rating = nullptr;
        QLabel *closingNote = nullptr;
        QPushButton *help = nullptr;
    };

    QuestionPages &m_pages;
    Controls m_controls;
};
