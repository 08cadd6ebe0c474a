#pragma once

#include "toolkit/window.h"

#include <array>

class QLabel;
class QPushButton;
class Slots;
namespace tk {
class Line;
}

// The result window: the score of both question pages, its rating and the legend of the bands.
class Form4 final : public tk::Window
{
    Q_OBJECT

public:
    explicit Form4(Slots &windows);

    void Command1_Click();

    // Each loads the window if needed, and with it the scoring.
    QPushButton *Command1();
    QLabel *Label5();
    QLabel *Label7();

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override;
    void controlsDestroyed() override { m_controls = {}; }

private:
    void Form_Load();
    // The caption of Label5 as a number, read afresh on every call.
    double score() const;

    struct Controls
    {
        std::array<QLabel *, 5> Label1{};
        std::array<QLabel *, 5> Label2{};
        tk::Line *Line1 = nullptr;
        tk::Line *Line2 = nullptr;
        QLabel *Label3 = nullptr;
        QLabel *Label4 = nullptr;
        QLabel *Label5 = nullptr;
        QLabel *Label6 = nullptr;
        QLabel *Label7 = nullptr;
        QLabel *Label8 = nullptr;
        QPushButton *Command1 = nullptr;
    };

    Slots &m_slots;
    Controls m_controls;
};
