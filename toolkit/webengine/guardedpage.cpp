// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "guardedpage.h"

#include "typedaddress.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tk::webengine {

namespace {
QString origin(const QUrl &securityOrigin)
{
    const QString host = securityOrigin.host();
    return host.isEmpty() ? GuardedPage::tr("this page") : host;
}
} // namespace

GuardedPage::GuardedPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // The engine would otherwise hand other programs' schemes to the desktop (xdg-open) on a
    // click, before any navigation request reaches us.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Each document gets its own allowance of dialogs.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_dialogsShown = 0; });
}

void GuardedPage::releaseWith(std::unique_ptr<QObject> owner)
{
    if (m_dialogDepth == 0)
        return; // deleted here
    m_releasedOwner = owner.release();
    if (m_openDialog)
        m_openDialog->reject();
}

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    return isOpenable(url);
}

bool GuardedPage::mayShowDialog()
{
    if (m_releasedOwner || m_dialogsShown >= kDialogsPerPage)
        return false;
    ++m_dialogsShown;
    return true;
}

QWidget *GuardedPage::dialogParent() const
{
    const QWebEngineView *view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void GuardedPage::runDialog(QDialog &dialog)
{
    // Not modal: a modal dialog would leave the window manager's close of the frame unheard.
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_openDialog = &dialog;
    ++m_dialogDepth;
    dialog.show();
    dialog.activateWindow();
    loop.exec();
    --m_dialogDepth;
    // Once the engine's call into this page has returned.
    if (m_dialogDepth == 0 && m_releasedOwner)
        m_releasedOwner->deleteLater();
}

void GuardedPage::javaScriptAlert(const QUrl &securityOrigin, const QString &message)
{
    if (!mayShowDialog())
        return;
    // Guarded: closing the frame takes the dialog with it.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, tr("Message from %1").arg(origin(securityOrigin)),
                        message, QMessageBox::Ok, dialogParent());
    runDialog(*box);
    std::unique_ptr<QMessageBox> done(box.data());
}

bool GuardedPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    if (!mayShowDialog())
        return false;
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Question, tr("Question from %1").arg(origin(securityOrigin)),
                        message, QMessageBox::Ok | QMessageBox::Cancel, dialogParent());
    runDialog(*box);
    std::unique_ptr<QMessageBox> done(box.data());
    return done && done->clickedButton() == done->button(QMessageBox::Ok);
}

bool GuardedPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                                   const QString &defaultValue, QString *result)
{
    if (!mayShowDialog())
        return false;
    QPointer<QInputDialog> input = new QInputDialog(dialogParent());
    input->setWindowTitle(tr("Question from %1").arg(origin(securityOrigin)));
    input->setLabelText(message);
    input->setTextValue(defaultValue);
    runDialog(*input);
    std::unique_ptr<QInputDialog> done(input.data());
    const bool accepted = done && done->result() == QDialog::Accepted;
    if (accepted && result)
        *result = done->textValue();
    return accepted;
}

} // namespace tk::webengine
