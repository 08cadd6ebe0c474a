#pragma once

#include "toolkit/window.h"

#include <array>

class QLabel;
class QPushButton;
class Slots;
namespace tk {
class Line;
}

// The result window (`Form4`): the score of both question pages, its rating and the legend of
// the bands.
class ResultWindow final : public tk::Window
{
    Q_OBJECT

public:
    explicit ResultWindow(Slots &windows);

    void Command1_Click();

    // Each loads the window if needed, and with it the scoring.
    QPushButton *helpButton(); // `Command1`, "Emergency Valentine Help"
    QLabel *scoreLabel();      // `Label5`
    QLabel *ratingLabel();     // `Label7`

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

    Slots &m_slots;
    Controls m_controls;
};
