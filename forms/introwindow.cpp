#include "introwindow.h"

#include "resources/heart.h"
#include "resources/version.h"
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

IntroWindow::IntroWindow(tk::WindowHost &host)
    : tk::Window(host, QStringLiteral("Form1"), definition())
{}

QPushButton *IntroWindow::takeTestButton()
{
    client();
    return m_controls.takeTest;
}

void IntroWindow::createControls(QWidget *client)
{
    Controls &c = m_controls;
    c.invitation =
        tk::createLabel(client, QStringLiteral("Label1"),
                        QStringLiteral("Take our Rosequill to see if you are that dufus that "
                                       "everyone keeps talking about at the office:"));
    tk::setControlFont(c.invitation, kLabel1Font);
    tk::placeTwips(*this, c.invitation, 120, 120, 8175, 615);

    c.takeTest = tk::createCommandButton(client, QStringLiteral("Command1"),
                                         QStringLiteral("Take the Test"));
    tk::placeTwips(*this, c.takeTest, 2520, 960, 2175, 615);
    connect(c.takeTest, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));

    c.sponsor = tk::createLabel(
        client, QStringLiteral("Label3"),
        QStringLiteral(
            "Brought to you by Hollowbrook - Your Family's Discount Online Superstore."));
    tk::setControlFont(c.sponsor, kAddressFont);
    tk::placeTwips(*this, c.sponsor, 240, 1920, 7695, 375);

    c.makerAddress = tk::createLabel(client, QStringLiteral("Label4"),
                                     QString::fromUtf8(rq::settings::kMakerUrl));
    tk::setControlFont(c.makerAddress, kAddressFont);
    tk::placeTwips(*this, c.makerAddress, 2160, 2280, 3375, 255);

    c.heart = new tk::ImageBox(client);
    c.heart->setObjectName(QStringLiteral("Image1"));
    c.heart->setPicture(QPixmap::fromImage(rq::heartImage(32)));
    c.heart->setAccessibleName(QStringLiteral("Heart"));
    tk::placeTwips(*this, c.heart, 3000, 2640, 1200, 1080);

    c.takeTest->setFocus();
}

void IntroWindow::Command1_Click()
{
    emit takeTestRequested();
}
