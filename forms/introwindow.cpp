// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "introwindow.h"

#include "forms/windowdefinitions.h"
#include "platform/openglsharing.h"
#include "resources/heart.h"
#include "windowkit/controls.h"
#include "windowkit/run.h"

namespace forms {

namespace {
constexpr windowkit::FontSpec kInvitationFont{"MS Sans Serif", 12, 700, false};
constexpr windowkit::FontSpec kAddressFont{"MS Sans Serif", 9.75, 400, false};

// From the back of the stacking order to the front.
const windowkit::ControlDefinition kInvitation{
    "Label1",
    {120, 120, 8175, 615},
    &kInvitationFont,
    "Take our Rosequill to see if you are that dufus that everyone keeps talking about at the "
    "office:"};
const windowkit::ControlDefinition kTakeTest{
    "Command1", {2520, 960, 2175, 615}, nullptr, "Take the Test"};
const windowkit::ControlDefinition kSponsor{
    "Label3",
    {240, 1920, 7695, 375},
    &kAddressFont,
    "Brought to you by Hollowbrook - Your Family's Discount Online Superstore."};
// Shows the maker's address, the run's.
const windowkit::ControlDefinition kMakerAddress{"Label4", {2160, 2280, 3375, 255}, &kAddressFont};
const windowkit::ControlDefinition kHeart{"Image1", {3000, 2640, 1200, 1080}};
} // namespace

IntroWindow::IntroWindow(windowkit::WindowHost &host, QString makerAddress)
    : windowkit::Window(host, forms::windowDefinition(forms::WindowId::Intro)),
      m_makerAddress(std::move(makerAddress))
{}

void IntroWindow::createControls(QWidget *client)
{
    windowkit::createLabel(*this, client, kInvitation);
    m_takeTest = windowkit::createCommandButton(*this, client, kTakeTest);
    windowkit::createLabel(*this, client, kSponsor);
    windowkit::createLabel(*this, client, kMakerAddress)->setText(m_makerAddress);
    windowkit::ImageBox *heart = windowkit::createImage(*this, client, kHeart);
    heart->setPicture(QPixmap::fromImage(resources::heartImage(32)));
    heart->setAccessibleName(QStringLiteral("Heart"));

    connect(m_takeTest, &QPushButton::clicked, this, guarded([this] { Command1_Click(); }));
    m_takeTest->setFocus();
    // The frame it leads to is ready for OpenGL from its creation: the GL driver loads while
    // the user reads this window, not in the click (deliberate behaviour opengl-after-intro).
    run().afterFirstPaint(client, platform::shareOpenGLContexts);
    run().afterFirstPaint(client, windowkit::prepareChildWindowDecorations);
}

void IntroWindow::Command1_Click()
{
    emit takeTestRequested();
}

} // namespace forms
