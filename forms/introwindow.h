#pragma once

#include "toolkit/window.h"

class QLabel;
class QPushButton;
namespace tk {
class ImageBox;
}

// The intro window (`Form1`): invites the user to take the quiz.
class IntroWindow final : public tk::Window
{
    Q_OBJECT

public:
    explicit IntroWindow(tk::WindowHost &host);

    // Reports the click on "Take the Test"; what follows is the program's to decide.
    void Command1_Click();

    // "Take the Test" (`Command1`).
    QPushButton *takeTestButton();

signals:
    void takeTestRequested();

protected:
    void createControls(QWidget *client) override;
    void controlsDestroyed() override { m_controls = {}; }

private:
    struct Controls
    {
        QLabel *invitation = nullptr;
        QPushButton *takeTest = nullptr;
        QLabel *sponsor = nullptr;
        QLabel *makerAddress = nullptr;
        tk::ImageBox *heart = nullptr;
    };

    Controls m_controls;
};
