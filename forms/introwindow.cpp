// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "introwindow.h"

#include "forms/windowdefinitions.h"
#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/firstpaint.h"
#include "toolkit/openglsharing.h"
#include "toolkit/runtimeerror.h"

namespace {
constexpr tk::FontSpec kInvitationFont{"MS Sans Serif", 12, 700, false};
constexpr tk::FontSpec kAddressFont{"MS Sans Serif", 9.75, 400, false};

// The rows of kControls.
enum Control
{
    kInvitation,
    kTakeTest,
    kSponsor,
    kMakerAddress,
    kHeart
};

// From the back of the stacking order to the front.
const std::vector<tk::ControlDefinition> kControls = {
    {"Label1",
     tk::ControlKind::Label,
     {120, 120, 8175, 615},
     &kInvitationFont,
     "Take our Rosequill to see if you are that dufus that everyone keeps talking about at the "
     "office:"},
    {"Command1", tk::ControlKind::CommandButton, {2520, 960, 2175, 615}, nullptr, "Take the Test"},
    {"Label3",
     tk::ControlKind::Label,
     {240, 1920, 7695, 375},
     &kAddressFont,
     "Brought to you by Hollowbrook - Your Family's Discount Online Superstore."},
    // Shows the maker's address, the run's.
    {"Label4", tk::ControlKind::Label, {2160, 2280, 3375, 255}, &kAddressFont, nullptr},
    {"Image1", tk::ControlKind::Image, {3000, 2640, 1200, 1080}, nullptr, nullptr},
};
} // namespace

IntroWindow::IntroWindow(tk::WindowHost &host, QString makerAddress)
    : tk::Window(host, forms::windowDefinition(forms::WindowId::Intro)),
      m_makerAddress(std::move(makerAddress))
{}

QPushButton *IntroWindow::takeTestButton()
{
    return control<QPushButton>(kTakeTest);
}

void IntroWindow::createControls(QWidget *client)
{
    const std::vector<QWidget *> controls = tk::createControls(*this, client, kControls);
    for (QWidget *control : controls)
        keepControl(control);

    static_cast<QLabel *>(controls[kMakerAddress])->setText(m_makerAddress);
    auto *heart = static_cast<tk::ImageBox *>(controls[kHeart]);
    heart->setPicture(QPixmap::fromImage(rq::heartImage(32)));
    heart->setAccessibleName(QStringLiteral("Heart"));

    QWidget *takeTest = controls[kTakeTest];
    connect(static_cast<QPushButton *>(takeTest), &QPushButton::clicked, this,
            tk::guarded([this] { Command1_Click(); }));
    takeTest->setFocus();
    // The frame it leads to is ready for OpenGL from its creation: the GL driver loads while
    // the user reads this window, not in the click (deliberate behaviour 11).
    tk::afterFirstPaint(client, tk::shareOpenGLContexts);
}

void IntroWindow::Command1_Click()
{
    emit takeTestRequested();
}
