// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "guardedpage.h"

#include "dialogallowance.h"
#include "memoryceiling.h"

#include "browser/pagetext.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace webengine {

namespace {
// A page's console, off unless asked for (QT_LOGGING_RULES="rosequill.page.console.debug=true").
Q_LOGGING_CATEGORY(lcPageConsole, "rosequill.page.console", QtWarningMsg)

QString origin(const QUrl &securityOrigin)
{
    const QString host = securityOrigin.host();
    return host.isEmpty() ? GuardedPage::tr("this page")
                          : browser::shown(host, browser::PageText::OneLine);
}

// What a page's dialog says, as every text of a page is shown.
QString said(const QString &message)
{
    return browser::shown(message, browser::PageText::Lines);
}

// What the engine asks through javaScriptConfirm() when a page's beforeunload handler wants the
// user to confirm leaving it: its own words, looked up as the engine looks them up. No API tells
// the leave prompt from a page's own confirm(); Qt WebEngine 6.4 and 6.8 ask with these words, and
// the page-safety tests' leave prompt rows fail should they change.
bool isLeavePrompt(const QString &message)
{
    return message ==
           QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that "
                                       "you made may not be saved.");
}

// See ARCHITECTURE.md, deliberate behaviour no-files-downloads-credentials.
void refuseCredentials(QAuthenticator *authenticator)
{
    // A null authenticator cancels: the engine sends nothing and shows what the server sent.
    *authenticator = QAuthenticator();
}
} // namespace

GuardedPage::GuardedPage(QWebEngineProfile *profile, bool (*isOpenable)(const QUrl &),
                         std::shared_ptr<DialogAllowance> allowance, QObject *parent)
    : QWebEnginePage(profile, parent), m_isOpenable(isOpenable), m_allowance(std::move(allowance))
{
    // The engine would otherwise hand other programs' schemes to the desktop (xdg-open) on a
    // click, before any navigation request reaches us.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Failed loads show a page of ours, not the engine's (ARCHITECTURE.md, deliberate
    // behaviour own-words-for-failures).
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(this, &QWebEnginePage::loadingChanged, this, &GuardedPage::onLoadingChanged);
    connect(this, &QWebEnginePage::urlChanged, this, &GuardedPage::onUrlChanged);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (m_ownPage == OwnPageState::None)
            showOwnPage(Failure::RendererGone, url().isEmpty() ? requestedUrl() : url());
    });
    // A page's renderer takes no more than the machine can spare; one that reaches the ceiling
    // stops, and our page says so (deliberate behaviour renderer-memory-ceiling). The engine
    // names the renderer when a frame gets one that is running, else only on request: asked
    // again as a load starts and as the page's address commits.
    connect(this, &QWebEnginePage::renderProcessPidChanged, this, &GuardedPage::holdRenderer);
    connect(this, &QWebEnginePage::urlChanged, this, &GuardedPage::holdRenderer);
    connect(this, &QWebEnginePage::loadStarted, this, &GuardedPage::holdRenderer);
    connect(this, &QWebEnginePage::newWindowRequested, this, &GuardedPage::onNewWindowRequested);
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator) { refuseCredentials(authenticator); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator, const QString &) {
                refuseCredentials(authenticator);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // Every permission a page asks for is refused at once: one left unanswered waits in the
    // engine until the page goes (deliberate behaviour no-permissions).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this,
            [](QWebEnginePermission permission) { permission.deny(); });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
#endif
}

void GuardedPage::holdRenderer()
{
    const qint64 pid = renderProcessPid();
    if (pid <= 0 || pid == m_heldRenderer)
        return;
    static const qint64 ceiling = rendererMemoryCeiling();
    if (holdToMemoryCeiling(pid, ceiling))
        m_heldRenderer = pid;
}

void GuardedPage::releaseWith(std::unique_ptr<QObject> owner)
{
    if (m_dialogDepth > 0) {
        m_releasedOwner = owner.release();
        if (m_openDialog)
            m_openDialog->reject();
        return;
    }
    // The owner may be this page: its last statement, nothing of the page is touched after it.
    owner.reset();
}

void GuardedPage::refuseDownload(QWebEngineDownloadRequest *download)
{
    download->cancel();
    if (m_downloadNoted || m_releasedOwner)
        return;
    m_downloadNoted = true;
    auto *note = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(),
                                 tr("This page offered a file to download. This program saves "
                                    "no files, so nothing was downloaded."),
                                 QMessageBox::Ok, dialogParent());
    // Not modal, as the note on a missing browser component: nothing waits for it.
    note->setWindowModality(Qt::NonModal);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->show();
}

void GuardedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                           int lineNumber, const QString &sourceId)
{
    // The page's console is not the program's: by default nothing of it reaches stderr, which a
    // page could flood or forge lines on (deliberate behaviour page-console).
    using browser::PageText;
    qCDebug(lcPageConsole).noquote() << browser::shown(sourceId, PageText::LogLine, 100) +
                                            QLatin1Char(':') + QString::number(lineNumber) +
                                            QLatin1String(": ") +
                                            browser::shown(message, PageText::LogLine);
}

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    return m_isOpenable(url);
}

QStringList GuardedPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    // The program reads and writes no files: the page hears that the user chose none
    // (ARCHITECTURE.md, deliberate behaviour no-files-downloads-credentials).
    return {};
}

void GuardedPage::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (m_ownPage == OwnPageState::Asked)
            m_ownPage = OwnPageState::Loading;
        return;
    }
    switch (m_ownPage) {
    case OwnPageState::Asked:
        return; // the end of the load that ours replaces
    case OwnPageState::Loading:
        m_ownPage = OwnPageState::None;
        emit loadEnded();
        return;
    case OwnPageState::None:
        break;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
        const Failure failure = loadFailure(info.errorCode());
        if (failure != Failure::None) {
            showOwnPage(failure, info.url());
            return;
        }
    }
    emit loadEnded();
}

void GuardedPage::loadStartingBlank()
{
    m_startingBlank = true;
    load(QUrl(QStringLiteral("about:blank")));
}

void GuardedPage::onUrlChanged(const QUrl &url)
{
    if (m_ownPage == OwnPageState::Loading) {
        m_ownDocument = true;
        return;
    }
    // A load given up or refused before its document came leaves the one shown, ours included.
    if (url.isEmpty() || (m_startingBlank && url == QUrl(QStringLiteral("about:blank"))))
        return;
    m_ownDocument = false;
    m_startingBlank = false;
    m_failedAddress.clear();
}

void GuardedPage::showOwnPage(Failure failure, const QUrl &address)
{
    m_ownPage = OwnPageState::Asked;
    m_failedAddress = address;
    setHtml(ownPage(failure, address).html);
}

void GuardedPage::onNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    // No window of its own: what a user's click asks for opens here, as a link does. A page's
    // pop-ups of its own, and windows without an address to open, open nothing (ARCHITECTURE.md,
    // deliberate behaviour new-windows-here).
    const QUrl url = request.requestedUrl();
    if (request.isUserInitiated() && m_isOpenable(url) && url.scheme() != QLatin1String("about"))
        load(url);
}

bool GuardedPage::mayShowDialog()
{
    if (m_releasedOwner)
        return false;
    return m_allowance->take();
}

QWidget *GuardedPage::dialogParent() const
{
    const QWebEngineView *view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void GuardedPage::waitFor(QDialog *dialog)
{
    // Not modal: a modal dialog would leave the window manager's close of the frame unheard.
    dialog->setWindowModality(Qt::NonModal);
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_openDialog = dialog;
    ++m_dialogDepth;
    dialog->show();
    dialog->activateWindow();
    loop.exec();
    --m_dialogDepth;
    // Once the engine's call into this page has returned.
    if (m_dialogDepth == 0 && m_releasedOwner)
        m_releasedOwner->deleteLater();
}

// The one way a page's dialog is shown: it waits for the user, and comes back to be read and
// deleted, or null when it went with its window (closing the frame takes it along).
template <typename Dialog> std::unique_ptr<Dialog> GuardedPage::answer(Dialog *dialog)
{
    const QPointer<Dialog> guard(dialog);
    waitFor(dialog);
    return std::unique_ptr<Dialog>(guard.data());
}

void GuardedPage::javaScriptAlert(const QUrl &securityOrigin, const QString &message)
{
    if (!mayShowDialog())
        return;
    answer(new QMessageBox(QMessageBox::Information,
                           tr("Message from %1").arg(origin(securityOrigin)), said(message),
                           QMessageBox::Ok, dialogParent()));
}

bool GuardedPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    const bool leaving = isLeavePrompt(message);
    // Past the allowance a page that asks to keep the user is left: see ARCHITECTURE.md,
    // deliberate behaviour dialog-allowance.
    if (!mayShowDialog())
        return leaving;
    auto *box =
        new QMessageBox(QMessageBox::Question, tr("Question from %1").arg(origin(securityOrigin)),
                        said(message), QMessageBox::Ok | QMessageBox::Cancel, dialogParent());
    if (leaving) {
        box->setWindowTitle(tr("Leave this page?"));
        box->setText(tr("This page asks whether you want to leave it. Changes you made in it may "
                        "not be saved."));
        box->button(QMessageBox::Ok)->setText(tr("Leave"));
        box->button(QMessageBox::Cancel)->setText(tr("Stay"));
    }
    const std::unique_ptr<QMessageBox> done = answer(box);
    return done && done->clickedButton() == done->button(QMessageBox::Ok);
}

bool GuardedPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                                   const QString &defaultValue, QString *result)
{
    if (!mayShowDialog())
        return false;
    auto *input = new QInputDialog(dialogParent());
    input->setWindowTitle(tr("Question from %1").arg(origin(securityOrigin)));
    input->setLabelText(said(message));
    input->setTextValue(browser::shown(defaultValue, browser::PageText::OneLine));
    const std::unique_ptr<QInputDialog> done = answer(input);
    const bool accepted = done && done->result() == QDialog::Accepted;
    if (accepted && result)
        *result = done->textValue();
    return accepted;
}

} // namespace webengine
