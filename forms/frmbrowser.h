#pragma once

#include "toolkit/window.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QTimer;
class Slots;
namespace rq {
struct Addresses;
}
namespace tk {
class WebBrowser;
}

// The store browser window: an address box over an embedded web browser, with a caption that
// tells what the browser is doing.
class frmBrowser final : public tk::Window
{
    Q_OBJECT

public:
    // Opens the store address of `addresses`; the address box holds the maker's until then.
    frmBrowser(Slots &windows, const rq::Addresses &addresses);

    QString StartingAddress;

    // The controls, loading the window first; a control that is gone is a run-time error.
    tk::WebBrowser *brwWebBrowser();
    QWidget *picAddress();
    QLabel *lblAddress();
    QComboBox *cboAddress();
    QTimer *timTimer();

    void cboAddress_Click();
    void cboAddress_KeyPress(short KeyAscii);
    void timTimer_Timer();
    void brwWebBrowser_DownloadComplete();

    // The store start address that the load opens; tests point it elsewhere.
    void setStoreAddress(const QString &address) { m_storeAddress = address; }

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { Form_Load(); }
    void resizeHandler() override { Form_Resize(); }
    void controlsDestroyed() override { m_controls = {}; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();

    // Guarded: the user can close the window, and a handler may still be on its way.
    struct Controls
    {
        QPointer<tk::WebBrowser> brwWebBrowser;
        QPointer<QWidget> picAddress;
        QPointer<QLabel> lblAddress;
        QPointer<QComboBox> cboAddress;
        QPointer<QTimer> timTimer;
    };

    Slots &m_slots;
    QString m_storeAddress;
    QString m_makerAddress;
    Controls m_controls;
};
