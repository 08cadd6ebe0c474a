#pragma once

#include "toolkit/window.h"

#include <QString>

class QLabel;
class QPushButton;
class Slots;
namespace tk {
class ImageBox;
}

// The intro window: invites the user to take the quiz.
class Form1 final : public tk::Window
{
    Q_OBJECT

public:
    // `makerAddress` is the text of Label4.
    Form1(Slots &windows, QString makerAddress);

    void Command1_Click();

    QPushButton *Command1();

protected:
    void createControls(QWidget *client) override;
    void controlsDestroyed() override { m_controls = {}; }

private:
    struct Controls
    {
        QLabel *Label1 = nullptr;
        QPushButton *Command1 = nullptr;
        QLabel *Label3 = nullptr;
        QLabel *Label4 = nullptr;
        tk::ImageBox *Image1 = nullptr;
    };

    Slots &m_slots;
    QString m_makerAddress;
    Controls m_controls;
};
