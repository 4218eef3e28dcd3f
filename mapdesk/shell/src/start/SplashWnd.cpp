// The splash draws itself with Qt: the bitmap of the edition, the progress
// text and the user, company and product id lines in 8-point Arial.
#include "shell/SplashWnd.h"

#include "shell/StartupRules.h"

#include "mfc/CWinApp.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "resdeck/Resdeck.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// Open does nothing until Enable(true) has been called.
bool g_enabled = false;
// The one splash on screen. Open sets it and the destructor clears it; the window deletes itself,
// so nobody may delete it through this pointer.
CSplashWnd* g_splash = nullptr;
// Kept apart from the window, so a text set before Open is already there at the first paint.
CString g_text;

// The identification lines. The product id uses the built-in product
// number 1 until the update settings name one.
QStringList IdentificationLines() {
    const std::string user = CGlobalSet::GetCurUser();
    const std::string version = QVEnvironment::Instance()->GetCurrentVersion().ToString();
    return {QString::fromStdString("User: " + user), QStringLiteral("Company: "),
            QString::fromStdString("Product ID: " + shell::ProductIdText(version, 1))};
}

// Reads the status text and the identification lines anew at each paint, so a change of text needs
// only a repaint.
class SplashWidget : public QWidget {
public:
    SplashWidget(UINT bitmapId, QWidget* parent)
        : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_pixmap(resdeck::Bitmap(bitmapId)) {
        setFixedSize(m_pixmap.size());
    }
    bool HasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, m_pixmap);
        QFont f("Arial");
        f.setPointSize(8);
        p.setFont(f);
        p.setPen(Qt::white);
        const QFontMetrics fm(f);
        // drawText takes the baseline, while the constants give the top of the line, hence the
        // added ascent: a top of 100 with an ascent of 11 draws at 111.
        p.drawText(CSplashWnd::kTextX, CSplashWnd::kStatusY + fm.ascent(), QString(g_text.GetString()));
        int y = CSplashWnd::kLinesY;
        for (const QString& line : IdentificationLines()) {
            p.drawText(CSplashWnd::kTextX, y + fm.ascent(), line);
            y += fm.height();
        }
    }

private:
    QPixmap m_pixmap;
};

} // namespace

void CSplashWnd::Enable(bool enable) {
    g_enabled = enable;
}
bool CSplashWnd::IsEnabled() {
    return g_enabled;
}
CSplashWnd* CSplashWnd::Current() {
    return g_splash;
}
CString CSplashWnd::StatusText() {
    return g_text;
}

// Run model 4 has no case of its own and gets bitmap 256, like any unknown value.
UINT CSplashWnd::BitmapOfRunModel(int runModel) {
    switch (runModel) {
    case 0:
        return 3760;
    case 1:
        return 3759;
    case 2:
        return 3773;
    case 3:
        return 3783;
    case 5:
        return 6679;
    case 6:
        return 6886;
    default:
        return 256;
    }
}

// Needs m_bitmapId, which Open therefore sets before CreateEx. Without a picture there is no
// widget, as its size would be empty.
QWidget* CSplashWnd::CreateWidget(QWidget* parent, DWORD) {
    auto* w = new SplashWidget(m_bitmapId, parent);
    if (!w->HasPicture()) {
        delete w;
        return nullptr;
    }
    return w;
}

// Does nothing while a splash is already up, so repeated calls keep the first one.
void CSplashWnd::Open(CWnd* pParent) {
    if (!g_enabled || g_splash != nullptr)
        return;
    auto* splash = new CSplashWnd();
    splash->m_bitmapId = BitmapOfRunModel(QVEnvironment::Instance()->GetCurrentVersionShow().GetRunModel());
    g_splash = splash;
    const QPixmap pm = resdeck::Bitmap(splash->m_bitmapId);
    const CRect rc(0, 0, pm.width(), pm.height());
    if (!splash->CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, rc, pParent, 0)) {
        g_splash = nullptr;
        delete splash;
        return;
    }
    splash->CenterWindow(pParent);
    if (QWidget* w = splash->GetWidget()) {
        // Without a parent the widget is centred on the free area of the primary screen.
        if (!pParent) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                w->move(screen->availableGeometry().center() - w->rect().center());
        }
        w->show();
    }
    splash->SetWindowText("Loading");
    // Paints at once instead of waiting for the message loop, which may not run again until much
    // of the startup is done.
    splash->UpdateWindow();
}

// Destroying the window ends in PostNcDestroy, which deletes the object, and the destructor clears
// g_splash. Nothing may use the splash after this call.
void CSplashWnd::Close() {
    if (g_splash == nullptr)
        return;
    g_splash->DestroyWindow();
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

// Null counts as empty text. The text is kept even when no splash is up.
void CSplashWnd::SetStatusText(const char* text) {
    g_text = text ? text : "";
    if (g_splash != nullptr) {
        g_splash->Invalidate(TRUE);
        g_splash->UpdateWindow();
    }
}

// The object frees itself with its window, so it must come from new.
void CSplashWnd::PostNcDestroy() {
    delete this;
}

CSplashWnd::~CSplashWnd() {
    // Another instance going away must not clear the pointer to the current splash.
    if (g_splash == this)
        g_splash = nullptr;
}
