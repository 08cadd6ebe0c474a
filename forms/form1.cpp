/*
 * Builds the intro window and leads from it to the quiz. createControls fills m_controls with the
 * labels, the button and the heart picture, and Command1() hands out the button after making sure
 * the controls exist. A click runs Command1_Click, which swaps this window for the MDI frame; both
 * are reached through the shared Slots object.
 */
#include "form1.h"

#include "app/slots.h"
#include "forms/mdiform1.h"
#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/runtimeerror.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QStringLiteral("Rosequill");
    a.clientTwips = {7695, 3750};
    a.icon = rq::heartIcon();
    return a;
}

constexpr tk::FontSpec kLabel1Font{"MS Sans Serif", 12, 700, false};
constexpr tk::FontSpec kAddressFont{"MS Sans Serif", 9.75, 400, false};
} // namespace

Form1::Form1(Slots &windows, QString makerAddress)
    : tk::Window(windows, QStringLiteral("Form1"), definition()), m_slots(windows),
      m_makerAddress(std::move(makerAddress))
{}

QPushButton *Form1::Command1()
{
    // Called for its effect, not its result: m_controls is filled by createControls, so the
    // pointer read below is null until the window is loaded.
    client();
    return m_controls.Command1;
}

void Form1::createControls(QWidget *client)
{
    Controls &c = m_controls;
    c.Label1 =
        tk::createLabel(client, QStringLiteral("Label1"),
                        QStringLiteral("Take our Rosequill to see if you are that dufus that "
                                       "everyone keeps talking about at the office:"));
    tk::setControlFont(c.Label1, kLabel1Font);
    tk::placeTwips(*this, c.Label1, 120, 120, 8175, 615);

    c.Command1 = tk::createCommandButton(client, QStringLiteral("Command1"),
                                         QStringLiteral("Take the Test"));
    tk::placeTwips(*this, c.Command1, 2520, 960, 2175, 615);
    connect(c.Command1, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));

    c.Label3 = tk::createLabel(
        client, QStringLiteral("Label3"),
        QStringLiteral(
            "Brought to you by Hollowbrook - Your Family's Discount Online Superstore."));
    tk::setControlFont(c.Label3, kAddressFont);
    tk::placeTwips(*this, c.Label3, 240, 1920, 7695, 375);

    // The one label whose text is not fixed here: it comes from the constructor's argument.
    c.Label4 = tk::createLabel(client, QStringLiteral("Label4"), m_makerAddress);
    tk::setControlFont(c.Label4, kAddressFont);
    tk::placeTwips(*this, c.Label4, 2160, 2280, 3375, 255);

    c.Image1 = new tk::ImageBox(client);
    c.Image1->setObjectName(QStringLiteral("Image1"));
    c.Image1->setPicture(QPixmap::fromImage(rq::heartImage(32)));
    c.Image1->setAccessibleName(QStringLiteral("Heart"));
    tk::placeTwips(*this, c.Image1, 3000, 2640, 1200, 1080);

    // Gives the button the initial focus, so the space bar starts the test without the mouse.
    c.Command1->setFocus();
}

void Form1::Command1_Click()
{
    m_slots.form1().hide();
    m_slots.mdiForm1().show();
}
