// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "introwindow.h"

#include "forms/windowdefinitions.h"
#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/openglsharing.h"
#include "toolkit/run.h"

namespace {
constexpr tk::FontSpec kInvitationFont{"MS Sans Serif", 12, 700, false};
constexpr tk::FontSpec kAddressFont{"MS Sans Serif", 9.75, 400, false};

// From the back of the stacking order to the front.
const tk::ControlDefinition kInvitation{
    "Label1",
    {120, 120, 8175, 615},
    &kInvitationFont,
    "Take our Rosequill to see if you are that dufus that everyone keeps talking about at the "
    "office:"};
const tk::ControlDefinition kTakeTest{"Command1", {2520, 960, 2175, 615}, nullptr, "Take the Test"};
const tk::ControlDefinition kSponsor{
    "Label3",
    {240, 1920, 7695, 375},
    &kAddressFont,
    "Brought to you by Hollowbrook - Your Family's Discount Online Superstore."};
// Shows the maker's address, the run's.
const tk::ControlDefinition kMakerAddress{"Label4", {2160, 2280, 3375, 255}, &kAddressFont};
const tk::ControlDefinition kHeart{"Image1", {3000, 2640, 1200, 1080}};
} // namespace

IntroWindow::IntroWindow(tk::WindowHost &host, QString makerAddress)
    : tk::Window(host, forms::windowDefinition(forms::WindowId::Intro)),
      m_makerAddress(std::move(makerAddress))
{}

void IntroWindow::createControls(QWidget *client)
{
    tk::createLabel(*this, client, kInvitation);
    m_takeTest = tk::createCommandButton(*this, client, kTakeTest);
    tk::createLabel(*this, client, kSponsor);
    tk::createLabel(*this, client, kMakerAddress)->setText(m_makerAddress);
    tk::ImageBox *heart = tk::createImage(*this, client, kHeart);
    heart->setPicture(QPixmap::fromImage(rq::heartImage(32)));
    heart->setAccessibleName(QStringLiteral("Heart"));

    connect(m_takeTest, &QPushButton::clicked, this, guarded([this] { Command1_Click(); }));
    m_takeTest->setFocus();
    // The frame it leads to is ready for OpenGL from its creation: the GL driver loads while
    // the user reads this window, not in the click (deliberate behaviour opengl-after-intro).
    run().afterFirstPaint(client, tk::shareOpenGLContexts);
    run().afterFirstPaint(client, tk::prepareChildWindowDecorations);
}

void IntroWindow::Command1_Click()
{
    emit takeTestRequested();
}
